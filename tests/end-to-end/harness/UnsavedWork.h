#pragma once

#include "end-to-end/harness/Home.h"
#include "end-to-end/harness/Quilo.h"
#include "platform/UserFolders.h"

#include <gtest/gtest.h>

namespace bv::test
{
/** Something that a narrator asks for and that ends in writing files. */
struct Job
{
    const char* name;
    void (*begin) (Quilo&);
    const char* lastFile;     ///< The job is done when a file is renamed to this.
    const char* failureTitle; ///< Of the box that says it could not be done.

    friend std::ostream& operator<< (std::ostream& out, const Job& job) { return out << job.name; }
};

extern const Job autosaving, saving, mastering, exporting;

/** A narrator with everything to lose: a saved project, an export of it, and a session that has gone on since. */
class UnsavedWork : public testing::TestWithParam<Job>
{
protected:
    struct OnDisk
    {
        StoredChapter session, project;
        juce::MemoryBlock exported;

        bool operator== (const OnDisk&) const = default;

        friend std::ostream& operator<< (std::ostream& out, const OnDisk& disk)
        {
            return out << "session: " << disk.session << "; project: " << disk.project
                       << "; export: " << disk.exported.getSize() << " bytes";
        }
    };

    UnsavedWork();

    /** Puts the files back as they were at first, and starts the program on that session. */
    void startAfresh();

    /** Starts the program on the session as it is. */
    void pickUp();

    OnDisk onDisk() const;

    /** Closes the window with Save, and expects a clean exit with the project holding this. */
    void expectItSaves (const StoredChapter&);

    const juce::File session = projectsFolder().getChildFile ("Session 1.quiloproj");
    const juce::File project = projectsFolder().getChildFile ("Chapter one.quiloproj");
    const Desktop desktop;
    std::optional<Quilo> quilo;

private:
    const ScratchFolder firstDocuments;
};
} // namespace bv::test
