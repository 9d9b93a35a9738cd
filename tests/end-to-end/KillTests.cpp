#include "end-to-end/harness/FileSteps.h"
#include "end-to-end/harness/UnsavedWork.h"
#include "support/Round.h"

#include <future>
#include <thread>

namespace bv::test
{
namespace
{
using Clock = std::chrono::steady_clock;

/** Most of a job's time goes on audio, and most of its danger lies in the instants between two file operations. So a
    moment is drawn as one of its steps on the disk, and then a share of the time until the next.
*/
struct KilledWhile : UnsavedWork
{
    /** Asks for the job, and kills the program `delay` after a step, or after its last. Answers when each step came. */
    std::vector<Clock::time_point> killAfter (std::size_t numSteps, std::chrono::duration<double> delay)
    {
        FileSteps steps ({ session, project, documentsFolder() });

        const auto watchAndKill = [&]
        {
            std::vector<Clock::time_point> times;

            for (bool done = false; ! done && times.size() < numSteps; times.push_back (Clock::now()))
                done = steps.next() == GetParam().lastFile;

            std::this_thread::sleep_for (delay);
            quilo->process.kill();
            return times;
        };

        // The first steps are over before the click that starts them has returned.
        auto watcher = std::async (std::launch::async, watchAndKill);
        GetParam().begin (*quilo);

        try
        {
            return watcher.get();
        }
        catch (const std::runtime_error&)
        {
            quilo->keepPictureOfTheScreen();
            throw;
        }
    }
};

TEST_P (KilledWhile, EverythingIsTheOldOrTheNewWholeAndTheSessionRecovers)
{
    startAfresh();
    const auto before = onDisk();
    const auto rehearsal = killAfter (std::numeric_limits<std::size_t>::max(), {});
    const auto after = onDisk();
    ASSERT_NE (after, before);
    ASSERT_GT (std::min (after.session.length(), after.project.length()), 0);

    const auto kills = triesThisRound (3, 50);
    juce::Random random (juce::String (GetParam().name).hashCode64());
    int timesOld = 0;

    for (int i = 0; i < kills && ! HasFailure(); ++i)
    {
        const auto step = static_cast<std::size_t> (random.nextInt ({ 1, static_cast<int> (rehearsal.size()) }));
        SCOPED_TRACE ("kill " + std::to_string (i) + ", after step " + std::to_string (step));
        startAfresh();
        killAfter (step, (rehearsal[step] - rehearsal[step - 1]) * random.nextDouble());

        const auto found = onDisk();
        ASSERT_TRUE (found == before || found == after) << found;
        timesOld += found == before ? 1 : 0;

        pickUp();
        expectItSaves (found.session);
    }

    std::cout << kills << " kills over " << rehearsal.size() << " steps: " << timesOld << " left the old files\n";
}

INSTANTIATE_TEST_SUITE_P (Program, KilledWhile, testing::Values (autosaving, saving, mastering, exporting),
                          testing::PrintToStringParamName());
} // namespace
} // namespace bv::test
