/*
 * Puts together the text of the about page as a list of blocks, shown with facts gathered while
 * the program runs. The constructor sets the page's size and calls rebuild(), and build() returns
 * the blocks from top to bottom. The LAME version, home page and file path are asked of the
 * library that is loaded, while the wording of the JUCE licence is fixed when the program is
 * compiled.
 */
#include "ui/pages/About.h"

#include "platform/Process.h"
#include "platform/Version.h"

#include <lame/lame.h>

namespace bv
{
namespace
{
// What counts is where the pointer points, not the text it points to. A copy of that text held by
// this program would lead to the wrong file.
juce::String lameLibraryPath()
{
    // Its home page's name is a constant inside the library, so it lies in whichever copy was really loaded.
    return juce::String::fromUTF8 (libraryHolding (get_lame_url()));
}

juce::String juceVersion()
{
    // Keeps what follows the first small "v", so "JUCE v1.2.3" gives "1.2.3". The search minds
    // upper and lower case, and build() writes the word JUCE itself.
    return juce::SystemStats::getJUCEVersion().fromFirstOccurrenceOf ("v", false, false);
}

// The framework's open-source licence changed with its major version, and from 8 it shapes text with libraries of
// its own.
juce::String juceTerms()
{
#if JUCE_MAJOR_VERSION >= 8
    // Both texts begin with a comma because build() joins them directly to the version number.
    return ", Raw Material Software, used under the terms of the GNU Affero General Public License, version 3. It "
           "carries HarfBuzz, which shapes the text, under the MIT licence, and SheenBidi, which orders text written "
           "from right to left, under the Apache License, version 2.0.";
#else
    return ", Raw Material Software, used under the terms of the GNU General Public License, version 3.";
#endif
}
} // namespace

About::About() : TextPage (480, 620)
{
    // Called here, once TextPage is constructed, as a virtual call made in the base's own
    // constructor would not reach this class.
    rebuild();
}

std::vector<TextPage::Block> About::build()
{
    using enum Block::Kind;
    using juce::String;

    return {
        { title, productName },
        { brand, "POWERED BY BREVLIN" },
        { meta, String ("Version ") + productVersion() + String::fromUTF8 ("  ·  built ") + buildDate() },
        { meta, String::fromUTF8 ("© 2026 the authors of Quilo") },
        { paragraph, "An easy-to-use DAW for voiceover and audiobook production with a foolproof mastering chain" },
        { paragraph,
          "This program connects to no network and sends no information anywhere. Your recordings, your project "
          "files and your exported audio stay on your own computer." },

        { heading, "MP3 encoding" },
        { paragraph,
          "MP3 files are written with LAME, the LAME project's encoder, used under the terms of the GNU Library "
          "General Public License, version 2 -- which is the licence LAME's own source carries, and an older "
          "document than the Lesser GPL that replaced it." },
        { link, "The LAME project", get_lame_url() },
        { link, "GNU Library General Public License, version 2",
          "https://www.gnu.org/licenses/old-licenses/lgpl-2.0.html" },
        { paragraph,
          "LAME is not modified by us and is not compiled into this program. It is a library of its own, installed "
          "on your system and loaded at run time from:" },
        { meta, lameLibraryPath() },
        { paragraph,
          "Put your own build of LAME there in place of that one and this program will use yours instead. That is "
          "what the licence asks for, and it genuinely works." },
        { paragraph,
          String ("The library (version ") + get_lame_version()
              + ") does not ship with this program. Its complete source is available from whoever supplied it to "
                "your system, and from the LAME project." },
        { paragraph,
          "The encoder only. MP3 files are read with libmpg123, the mpg123 project's decoder, which is loaded at run "
          "time in the same way and used under the terms of the GNU Lesser General Public License, version 2.1." },
        { paragraph, "MP3 patents expired worldwide in 2017." },

        { heading, "Other components" },
        { paragraph, "JUCE " + juceVersion() + juceTerms() },
        { paragraph, "The full licence text for everything above is in LICENSES.txt, which ships with the program." },
        { fine,
          "Quilo is provided without warranty of any kind. You are responsible for checking your own deliverables." },
    };
}
} // namespace bv
