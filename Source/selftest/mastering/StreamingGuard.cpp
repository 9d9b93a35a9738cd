#include "selftest/Groups.h"

#include "dsp/Leveler.h"
#include "selftest/fixtures/Measures.h"

// A leveler that has heard only room tone would take it for a very quiet voice and lift it. The guard holds the gain
// until the level has moved as speech does. The leveler is fed powers, not samples.

namespace bv::selftest
{
namespace
{
const double roomPower = std::pow (10.0, -5.5);
const double speechPower = std::pow (10.0, -2.1);

struct Lift
{
    double largestDb, lastDb;
};

template <typename Function>
Lift feed (strip::Leveler& leveler, double seconds, Function powerAt)
{
    double largest = 0.0, last = 0.0;

    for (int i = 0; i < samplesIn (seconds); ++i)
    {
        last = leveler.process (powerAt (i / fixtureRate));
        largest = std::max (largest, last);
    }

    return { gainDb (largest), gainDb (last) };
}

strip::Leveler makeLeveler (bool guard)
{
    strip::Leveler leveler;
    leveler.guard = guard;
    leveler.prepare (fixtureRate);
    return leveler;
}

/** The largest lift during half a minute of room tone, and the lift after the forty seconds of speech that follow. */
Lift levelerLift (bool guard)
{
    constexpr double betweenPhrases = 0.02 * 0.02;
    auto leveler = makeLeveler (guard);
    Noise wander (99);

    const auto room = feed (leveler, 30.0, [&] (double) { return roomPower * (1.0 + 0.025 * wander.nextDouble()); });
    const auto speech =
        feed (leveler, 40.0, [] (double t) { return speechPower * (sineAt (0.18, t) > -0.3 ? 1.0 : betweenPhrases); });
    return { room.largestDb, speech.lastDb };
}

double liftAfterPrimedSilenceDb()
{
    auto leveler = makeLeveler (true);
    feed (leveler, 0.45, [] (double) { return 0.0; });
    return feed (leveler, 30.0, [] (double) { return roomPower; }).largestDb;
}
} // namespace

void streamingGuard (Report& report)
{
    const auto unguarded = levelerLift (false);
    const auto guarded = levelerLift (true);
    report.check (unguarded.largestDb > 15.0,
                  "without it, thirty seconds of room tone is lifted by {:.1f} dB -- which is the bug",
                  unguarded.largestDb);
    report.check (guarded.largestDb < 1.0, "with it, the same room tone is lifted by {:.1f} dB, which is nothing",
                  guarded.largestDb);
    report.check (isWithin (guarded.lastDb, unguarded.lastDb, 2.0),
                  "and once speech has been heard the stage levels as it always did: {:.1f} dB against {:.1f}",
                  guarded.lastDb, unguarded.lastDb);

    const auto afterSilenceDb = liftAfterPrimedSilenceDb();
    report.check (
        afterSilenceDb < 1.0,
        "and the lookahead's primed silence does not count as modulation: {:.1f} dB after silence then half a "
        "minute of room",
        afterSilenceDb);
}
} // namespace bv::selftest
