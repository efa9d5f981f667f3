/*
 * Turns the arguments after "export" into an ExportArguments, or into one error text naming what
 * was wrong. A single pass hands each argument to a dispatcher, which sets a flag, keeps the
 * drawing's name or calls the method for that option. Those methods share one index with the loop
 * and move it onto the value they consume, so the loop goes on behind it. The first error ends the
 * pass and the partly filled result is dropped. Only the arguments themselves are checked here;
 * clashes between options and names of settings are left to the export command.
 */
#include "cli/ExportArguments.h"

#include <string_view>

#include "formats/ExportFormat.h"
#include "host/db/AcDbHandle.h"
#include "host/win/WidePath.h"
#include "host/win/WideText.h"

// Written by hand, apart from the code that accepts the options: a new option, scene or space
// needs a change both here and in take() or its value method. The format names are listed here
// too, while the error for an unknown format builds its list from exportFormatNames().
const char* const kExportUsage =
    "usage: lumora export DRAWING.dxf [-o OUT.wrl] [--space model|paper] [--handle H]...\n"
    "                     [--layer PATTERN]... [--model-name NAME] [--option NAME=VALUE]...\n"
    "                     [--scene stair] [--format vrml|x3dv|x3d|glb|gltf] [--quiet]\n"
    "\n"
    "Exports the entities of the drawing's current space to a VRML 2.0 file, with the settings\n"
    "stored for the current user. Entities on frozen layers are left out unless named by handle.\n"
    "The output's extension picks another format: .x3dv X3D classic, .x3d X3D XML, .glb binary\n"
    "glTF 2.0, .gltf glTF 2.0 with its .bin beside it.\n"
    "\n"
    "  -o, --output OUT.wrl  the file to write (default: the drawing's name with .wrl, in the\n"
    "                        folder of the last export or else the drawing's folder); - writes\n"
    "                        the scene to standard output (compressed when the settings say)\n"
    "  --space model|paper   make model space or paper space current for the export, as the\n"
    "                        host's TILEMODE 1 or 0 does (default: the space current when the\n"
    "                        drawing was saved)\n"
    "  --handle H            export the object with handle H (1 to 16 hexadecimal digits) of\n"
    "                        the current space; repeatable\n"
    "  --layer PATTERN       export only entities on layers matching the wildcard pattern\n"
    "                        (* ? # @ [..] ~ ` and , as the CAD host matches; case ignored)\n"
    "  --model-name NAME     name the model NAME for this export\n"
    "  --option NAME=VALUE   use VALUE for the setting NAME in this export only, checked as\n"
    "                        'lumora settings set NAME VALUE' checks it; repeatable\n"
    "  --scene stair         lay the file out as a stair presentation (VRML only)\n"
    "  --format NAME         write this format whatever the output's extension\n"
    "  -q, --quiet           no progress meter and no summary\n"
    "\n"
    "Exit status: 0 exported, 1 the export failed, 2 usage error or unreadable drawing.\n";

namespace
{
// Good for one parse. The methods for options with a value rely on m_index standing on the option
// when they are called, and leave it on the value when they succeed.
class ArgumentParser
{
  public:
    // Keeps the pointer and the reference without copying, so argv and error must outlive the
    // parser. The error text is not cleared here; after a successful parse it holds what the
    // caller put in.
    ArgumentParser(int argc, const char* const* argv, std::string& error)
        : m_argc(argc), m_argv(argv), m_error(error)
    {
    }

    std::optional<ExportArguments> parse()
    {
        ExportArguments arguments;
        // Index 0 is already a real argument, no program name is skipped. With a.dxf -o b.wrl,
        // index 1 is the option, value() moves to 2, and the increment gives 3, which ends the
        // loop.
        for (m_index = 0; m_index < m_argc; ++m_index)
            if (!take(arguments, m_argv[m_index]))
                return std::nullopt;
        // Tested before the drawing, so --help alone is accepted. It is tested only after the
        // loop, so a bad argument before or after --help is still an error.
        if (arguments.help)
            return arguments;
        if (arguments.drawing.empty())
        {
            fail("no drawing given", "");
            return std::nullopt;
        }
        return arguments;
    }

  private:
    bool take(ExportArguments& arguments, std::string_view argument)
    {
        // Names are compared whole, so --output=b.wrl ends up as an unknown option. The test for a
        // leading dash must follow the known names, and its check for an empty argument must
        // precede argument[0]. A lone "-" is not taken for an option. A drawing whose name starts
        // with a dash needs a path in front, such as ./-a.dxf.
        if (argument == "-h" || argument == "--help")
            arguments.help = true;
        else if (argument == "-q" || argument == "--quiet")
            arguments.quiet = true;
        else if (argument == "-o" || argument == "--output")
            return value(argument, arguments.output);
        else if (argument == "--handle")
            return handle(argument, arguments);
        else if (argument == "--layer")
            return pattern(argument, arguments);
        else if (argument == "--model-name")
            return modelName(argument, arguments);
        else if (argument == "--option")
            return option(argument, arguments);
        else if (argument == "--scene")
            return scene(argument, arguments);
        else if (argument == "--format")
            return format(argument, arguments);
        else if (argument == "--space")
            return space(argument, arguments);
        else if (!argument.empty() && argument[0] == '-' && argument != "-")
            return fail("unknown option", argument);
        else if (!arguments.drawing.empty())
            return fail("unexpected argument", argument);
        else
            arguments.drawing = pathBytesToWide(argument);
        return true;
    }

    // The value after an option; empty values are refused.
    bool value(std::string_view option, std::wstring& out)
    {
        // The bound comes from m_argc; a null at the end of argv is not relied on.
        if (m_index + 1 >= m_argc)
            return fail("missing value after", option);
        // Whatever follows is the value, even if it looks like an option: -o -q names the output
        // "-q". The callers read m_argv[m_index] afterwards to get the same value as typed.
        const std::string_view text = m_argv[++m_index];
        if (text.empty())
            return fail("empty value after", option);
        out = pathBytesToWide(text);
        return true;
    }

    // Stores the parsed handle's own text instead of the typed one, so 1f is kept as 1F. Zero
    // parses but is the null handle, hence the second test.
    bool handle(std::string_view option, ExportArguments& arguments)
    {
        std::wstring text;
        if (!value(option, text))
            return false;
        AcDbHandle parsed;
        if (!AcDbHandle::tryParse(text, parsed) || parsed.isNull())
            return fail("not a handle (1 to 16 hexadecimal digits, not 0):", m_argv[m_index]);
        arguments.handles.push_back(parsed.text());
        return true;
    }

    // Splits at the first equals sign, so A=B=C gives the name A and the value B=C. NAME= is
    // accepted with an empty value, =B is refused for its missing name. Whether the setting exists
    // is found out later, when exportDrawing applies the pairs.
    bool option(std::string_view option, ExportArguments& arguments)
    {
        std::wstring text;
        if (!value(option, text))
            return false;
        // The pair is cut from the bytes as given; value() serves here only to step forward and to
        // refuse a missing or empty value.
        const std::string assignment = m_argv[m_index];
        const std::size_t equals = assignment.find('=');
        if (equals == std::string::npos || equals == 0)
            return fail("--option takes NAME=VALUE, not", assignment);
        arguments.options.emplace_back(assignment.substr(0, equals), assignment.substr(equals + 1));
        return true;
    }

    // Adds to the list without checking the pattern's syntax.
    bool pattern(std::string_view option, ExportArguments& arguments)
    {
        std::wstring text;
        if (!value(option, text))
            return false;
        arguments.layers.push_back(text);
        return true;
    }

    // A repeated option replaces the earlier name. The optional stays empty without the option,
    // which exportSelection takes as leaving the model name settings alone.
    bool modelName(std::string_view option, ExportArguments& arguments)
    {
        std::wstring text;
        if (!value(option, text))
            return false;
        arguments.modelName = text;
        return true;
    }

    // Case matters. A clash with another format is refused in exportSelection, so --scene and
    // --format may come in either order.
    bool scene(std::string_view option, ExportArguments& arguments)
    {
        std::wstring text;
        if (!value(option, text))
            return false;
        if (text != L"stair")
            return fail("unknown scene (only 'stair' is known):", m_argv[m_index]);
        arguments.stairScene = true;
        return true;
    }

    // Takes the value itself instead of through value(), because the lookup wants the narrow text
    // and not the wide one.
    bool format(std::string_view option, ExportArguments& arguments)
    {
        if (m_index + 1 >= m_argc)
            return fail("missing value after", option);
        const std::string_view name = m_argv[++m_index];
        arguments.format = exportFormatNamed(name);
        // The joined message is a temporary that fail() only views; that holds because fail()
        // copies it into m_error before the statement ends.
        if (!arguments.format)
            return fail("unknown format (" + exportFormatNames() + " are known):", name);
        return true;
    }

    // Matches lower case only, so MODEL is refused. If repeated, the last one counts.
    bool space(std::string_view option, ExportArguments& arguments)
    {
        std::wstring text;
        if (!value(option, text))
            return false;
        if (text == L"model")
            arguments.space = ExportArguments::Space::kModel;
        else if (text == L"paper")
            arguments.space = ExportArguments::Space::kPaper;
        else
            return fail("unknown space (model or paper):", m_argv[m_index]);
        return true;
    }

    // Records the usage error; false, for the caller to return.
    bool fail(std::string_view what, std::string_view argument)
    {
        // Replaces any earlier text. An empty argument adds no quotes: "no drawing given" stays as
        // it is, while "unknown option" with --out becomes: unknown option '--out'.
        m_error.assign(what);
        if (!argument.empty())
            m_error.append(" '").append(argument).append("'");
        return false;
    }

    int m_argc;
    const char* const* m_argv;
    std::string& m_error;
    // Shared by the loop and value(): the argument being handled, or its value once that is taken.
    int m_index = 0;
};
} // namespace

std::optional<ExportArguments> parseExportArguments(int argc, const char* const* argv,
                                                    std::string& error)
{
    return ArgumentParser(argc, argv, error).parse();
}
