#pragma once

#include "chapter/Chapter.h"

#include <optional>

namespace bv
{
/** Something worked out from a chapter, which holds only until that chapter's next change. */
template <typename Value>
class PerVersion
{
public:
    explicit PerVersion (const Chapter& source) : chapter (source) { }

    /** The value, unless there is none or the chapter has changed since. */
    std::optional<Value> current() const { return version == chapter.version ? value : std::nullopt; }

    /** `versionRead` is the chapter's version from before the working out began. */
    void store (const Value& newValue, int versionRead)
    {
        value = newValue;
        version = versionRead;
    }

    /** The value, worked out afresh when there is no current one. */
    template <typename WorkOut>
    Value get (WorkOut&& workOut)
    {
        if (const int versionRead = chapter.version; ! value || versionRead != version)
            store (workOut(), versionRead);

        return *value;
    }

    void forget() noexcept { value.reset(); }

private:
    const Chapter& chapter;
    std::optional<Value> value;
    int version = 0;
};
} // namespace bv
