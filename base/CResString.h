#pragma once
#include <string>

// The loader of the module's user-visible table strings (prompts, message texts and captions,
// list entries, tab captions, the file-type filter, the progress label), by number.
//
// The numbers are fixed; the texts are the module's own and may be translated. A number the table
// does not hold gives the empty text, which the caller shows as it is.
class CResString
{
  public:
    // The numbers of the table and the role of each.
    enum StringId
    {
        kExportFilter = 1,        // export file dialog filter: description|pattern|...||
        kProgressLabel = 2,       // status-bar meter label while an export runs
        kExportFailedText = 3,    // message when an export fails
        kExportFailedCaption = 4, // caption of that message
        kPickEntityPrompt = 5,    // prompt for the entity whose material is edited
        kPrefixDigitText = 6,     // entity or layer prefix begins with a digit
        kPrefixDigitCaption = 7,  // caption of that message
        kFormatTabCaption = 8,    // options dialog, second tab
        kGeometryTabCaption = 9,  // options dialog, first tab
        kNoIndentEntry = 15,      // indentation list, position 0
        kIndentSpacesEntry = 16,  // indentation list, position 1
        kIndentTabsEntry = 17,    // indentation list, position 2
        kNoCompressionEntry = 18, // compression list, position 0
        kGzipEntry = 19,          // compression list, position 1
        kGzipBestEntry = 20,      // compression list, position 2
        kAdvancedTabCaption = 21, // options dialog, third tab
        kModelNameText = 22,      // custom model name not accepted
        kModelNameCaption = 23,   // caption of that message
        kNamePartsText = 24,      // no part of the entity name selected
        kNamePartsCaption = 25,   // caption of that message
    };

    CResString() = default;
    virtual ~CResString() = default;
    CResString(const CResString&) = delete;
    CResString& operator=(const CResString&) = delete;

    // The string `id` of the table; empty when the table has no such string.
    virtual std::wstring load(int id) const;
};

// The module's one loader, for every part that needs a table string.
extern CResString g_resString;
