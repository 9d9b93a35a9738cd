#include "chapter/Chapter.h"

#include "platform/AudioReaders.h"
#include "platform/Json.h"
#include "platform/Paths.h"

#include <algorithm>
#include <optional>
#include <span>

namespace bv
{
namespace
{
namespace key
{
const juce::Identifier take ("take"), start ("start"), len ("len"), mastered ("mastered"), gain ("gain");
}

/** The elements of a JSON array; none for any other value. */
std::span<const juce::var> elementsOf (const juce::var& value)
{
    if (const auto* array = value.getArray())
        return { array->begin(), array->end() };

    return {};
}

int integerWithin (double value, int lowest, int highest)
{
    return value >= lowest ? static_cast<int> (std::min<double> (value, highest)) : lowest;
}

juce::var segmentToJson (const Segment& segment)
{
    return jsonObject ({ { key::take, segment.take },
                         { key::start, static_cast<double> (segment.start) },
                         { key::len, static_cast<double> (segment.len) },
                         { key::mastered, segment.mastered },
                         { key::gain, static_cast<double> (segment.gain) } });
}

/** The edit list, less the segments that are empty or name no take; nothing when a number in it is absurd. */
std::optional<std::vector<Segment>> segmentsFromJson (const juce::var& list, int numTakes)
{
    // The slack is for another machine's rounding; no edit makes a gain above the ceiling, or below 0.
    constexpr double gainSlackDb = 0.1;
    const auto largestGain = juce::Decibels::decibelsToGain (Chapter::loudestGainDb + gainSlackDb);

    if (! Chapter::staysWithinAFile (list))
        return std::nullopt;

    std::vector<Segment> segments;

    for (const auto& element : elementsOf (list))
    {
        const auto take = integerWithin (element[key::take], -1, numTakes);
        const double start = element[key::start];
        const double len = element[key::len];
        const double gain = element.getProperty (key::gain, 1.0);

        // Written so that a NaN fails it.
        if (! (gain >= 0.0 && gain <= largestGain))
            return std::nullopt;

        if (len < 1.0 || take == numTakes)
            continue;

        const auto isSilence = take < 0;
        segments.push_back ({ take, isSilence ? 0 : static_cast<int64> (start), static_cast<int64> (len),
                              ! isSilence && static_cast<bool> (element[key::mastered]), static_cast<float> (gain) });
    }

    return segments;
}

/** A master's record as five numbers a segment, in the order of a segment's members: a chapter of thousands of masters
    would otherwise hold thousands of objects more, each time it is saved.
*/
constexpr std::size_t recordedFields = 5;

/** The values that segmentToJson gives each member, in its order, with no object made for them. */
juce::var recordToJson (const std::vector<Segment>& record)
{
    juce::Array<juce::var> numbers;
    numbers.ensureStorageAllocated (static_cast<int> (recordedFields * record.size()));

    for (const auto& segment : record)
    {
        numbers.add (segment.take);
        numbers.add (static_cast<double> (segment.start));
        numbers.add (static_cast<double> (segment.len));
        numbers.add (segment.mastered);
        numbers.add (static_cast<double> (segment.gain));
    }

    return numbers;
}

/** Gives each master the record of what it masters, where the tree holds a whole one: a record that has lost a
    segment, or does not span its take, is left out, and the take is then read as a master of before the record.
*/
void addMastersOfFromJson (std::vector<std::unique_ptr<Take>>& takes, const juce::var& json)
{
    const auto records = elementsOf (json["mastersOf"]);
    const auto numTakes = static_cast<int> (takes.size());

    for (std::size_t i = 0; i < std::min (records.size(), takes.size()); ++i)
    {
        const auto numbers = elementsOf (records[i]);
        juce::Array<juce::var> list;

        for (std::size_t first = 0; first + recordedFields <= numbers.size(); first += recordedFields)
            list.add (jsonObject ({ { key::take, numbers[first] },
                                    { key::start, numbers[first + 1] },
                                    { key::len, numbers[first + 2] },
                                    { key::mastered, numbers[first + 3] },
                                    { key::gain, numbers[first + 4] } }));

        auto record = segmentsFromJson (list, numTakes);
        const auto whole = numbers.size() == recordedFields * static_cast<std::size_t> (list.size());

        if (whole && record && std::ssize (*record) == list.size() && totalLength (*record) == takes[i]->length)
            takes[i]->mastersOf = std::move (*record);
    }
}

/** Opens the takes that the tree names, each from the folder or else from where it was when the tree was written. */
bool addTakesFromJson (Chapter& chapter, const juce::var& json, const juce::File& folder, juce::String& error)
{
    const auto names = elementsOf (json["takes"]);
    const auto paths = elementsOf (json["takePaths"]);

    for (std::size_t i = 0; i < names.size(); ++i)
    {
        auto file = childNamed (folder, names[i].toString());

        if (! file.existsAsFile() && i < paths.size())
            file = fileAtPath (paths[i].toString());

        auto reader = openAudioFile (file);

        if (reader == nullptr)
        {
            error = "A take is missing: " + names[i].toString();
            return false;
        }

        chapter.addTake (file, std::move (reader), nullptr);
    }

    return true;
}
} // namespace

juce::var Chapter::toJsonTree (const juce::String& title) const
{
    const std::scoped_lock hold (lock);
    juce::Array<juce::var> names, paths, list;

    for (const auto& take : takes)
    {
        names.add (take->file.getFileName());
        paths.add (take->file.getFullPathName());
    }

    for (const auto& segment : segments)
        list.add (segmentToJson (segment));

    auto tree = jsonObject ({ { "title", title },
                              { "rate", rate },
                              { "channels", channels },
                              { "takes", std::move (names) },
                              { "takePaths", std::move (paths) },
                              { "projectId", juce::String (projectId.load()) },
                              { "renderSeq", renderSeq.load() },
                              { "segments", std::move (list) } });

    // Only a chapter with a master that records what it masters has the member, so that others stay as they were.
    if (std::ranges::any_of (takes, [] (const auto& take) { return ! take->mastersOf.empty(); }))
    {
        juce::Array<juce::var> records;

        for (const auto& take : takes)
            records.add (recordToJson (take->mastersOf));

        tree.getDynamicObject()->setProperty ("mastersOf", std::move (records));
    }

    return tree;
}

juce::String Chapter::toJson (const juce::String& title) const
{
    return toJsonText (toJsonTree (title));
}

bool Chapter::staysWithinAFile (const juce::var& segments)
{
    constexpr auto furthest = static_cast<double> (furthestFileSample);
    int64 reach = 0;

    for (const auto& element : elementsOf (segments))
    {
        const double start = element[key::start];
        const double len = element[key::len];

        // Written so that a NaN fails it. A length is within reach before it is added, so the sum cannot overflow.
        if (! (std::abs (start) <= furthest && std::abs (len) <= furthest))
            return false;

        reach += static_cast<int64> (std::abs (len));

        if (reach > furthestFileSample)
            return false;
    }

    return true;
}

bool Chapter::fromJsonTree (const juce::var& json, const juce::File& folder, juce::String& error)
{
    constexpr int mostRenders = 1'000'000'000;

    const double newRate = json.getProperty ("rate", 44100.0);
    const auto numTakes = static_cast<int> (elementsOf (json["takes"]).size());
    auto newSegments = segmentsFromJson (json["segments"], numTakes);

    if (json.getDynamicObject() == nullptr || ! isPlausibleSampleRate (newRate) || ! newSegments)
    {
        error = "That chapter file could not be read.";
        return false;
    }

    Chapter opened;

    if (! addTakesFromJson (opened, json, folder, error))
        return false;

    const std::scoped_lock hold (lock);
    clear();
    takes = std::move (opened.takes);
    addMastersOfFromJson (takes, json);
    segments = std::move (*newSegments);
    rate = newRate;
    channels = integerWithin (json["channels"], 1, 2);
    projectId = std::strtoll (json["projectId"].toString().toRawUTF8(), nullptr, 10);
    renderSeq = integerWithin (json["renderSeq"], 0, mostRenders);

    // These cannot fail, and are large: coming last, they are never in memory beside those of the chapter before.
    for (const auto& take : takes)
        take->peaks = Peaks::forTake (take->file, *take->reader);

    return true;
}

bool Chapter::fromJson (const juce::String& text, const juce::File& folder, juce::String& error)
{
    return fromJsonTree (parseJson (text), folder, error);
}
} // namespace bv
