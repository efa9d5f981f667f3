/*
 * Drives the material dialog with scripted answers and checks the printed controls and the record
 * that results. Each call of run shows one dialog on the given record and copies the values back
 * when OK is the expected end. Edit boxes 19014, 19017 and 19018 go with sliders 19011, 19013 and
 * 19012; 19016 and 19015 are the colour swatches.
 */
#include "ui/CDlgMaterialProp.h"
#include "ui/DialogHelp.h"
#include "ui/UiDialogTestSupport.h"

namespace
{
class MaterialDialog : public DialogTest
{
  protected:
    // Shows the dialog on `material` with `answers`; the terminal's output.
    std::string run(std::deque<std::string> answers, INT_PTR expected, MaterialData& material)
    {
        TerminalDialogScope terminal(std::move(answers));
        CDlgMaterialProp dialog(nullptr);
        dialog.setMaterial(material);
        EXPECT_EQ(dialog.DoModal(), expected);
        if (expected == IDOK)
            dialog.getMaterial(material);
        // An answer left over would mean that the dialog closed before the script was through.
        EXPECT_EQ(terminal.input().left(), 0u);
        return terminal.output();
    }
    static bool shows(const std::string& output, const std::string& line)
    {
        return output.find(line) != std::string::npos;
    }
};

TEST_F(MaterialDialog, OpensOnTheDefaults)
{
    // A new record holds 0.2, 0.2 and 0, which the sliders show in hundredths as 20, 20 and 0.
    MaterialData material;
    const std::string out = run({"cancel"}, IDCANCEL, material);
    EXPECT_TRUE(shows(out, "19016 Emissive:                  colour  #000000 = 0,0,0")) << out;
    EXPECT_TRUE(shows(out, "19015 Specular:                  colour  #000000 = 0,0,0"));
    EXPECT_TRUE(shows(out, "19014 Ambient intensity:         edit    \"0.2\""));
    EXPECT_TRUE(shows(out, "19011                            slider  20 (0..100)"));
    EXPECT_TRUE(shows(out, "19017 Shininess:                 edit    \"0.2\""));
    EXPECT_TRUE(shows(out, "19013                            slider  20 (0..100)"));
    EXPECT_TRUE(shows(out, "19018 Transparency:              edit    \"0\""));
    EXPECT_TRUE(shows(out, "19012                            slider  0 (0..100)"));
}

TEST_F(MaterialDialog, EditBoxAndSliderFollowEachOther)
{
    MaterialData material;
    // 1.5 is clamped to 1 and -3 to 0, in the box as well as in the record. "glass" counts as 0,
    // but its text stays in the box.
    const std::string out =
        run({"19014 = 1.5", "19017 = -3", "19018 = glass", "ok"}, IDOK, material);
    // The expected text runs over two lines, so the slider has to be printed directly below its
    // box and already stand at 100.
    EXPECT_TRUE(shows(out, "19014 Ambient intensity:         edit    \"1\"\n  19011                "
                           "            slider  100 (0..100)"))
        << out;
    EXPECT_TRUE(shows(out, "19017 Shininess:                 edit    \"0\""));
    EXPECT_TRUE(shows(out, "19018 Transparency:              edit    \"glass\"\n")) << out;
    EXPECT_DOUBLE_EQ(material.ambientIntensity(), 1);
    EXPECT_DOUBLE_EQ(material.shininess(), 0);
    EXPECT_DOUBLE_EQ(material.transparency(), 0);
}

TEST_F(MaterialDialog, SliderWritesHundredthsAndTheTextIsWhatOkStores)
{
    // `after` is where the slider stands once its own text has been read back. In binary floating
    // point 0.29 * 100 is slightly below 29 and is cut to 28, while 0.5 * 100 is exactly 50. OK
    // stores the text, so the record still gets 0.29.
    const struct
    {
        int position;
        const char* text;
        int after;
    } cases[] = {{50, "0.5", 50}, {29, "0.29", 28}, {57, "0.57", 56}, {58, "0.58", 57}};
    for (const auto& row : cases)
    {
        MaterialData material;
        const std::string out =
            run({"slide 19013 " + std::to_string(row.position), "ok"}, IDOK, material);
        EXPECT_TRUE(shows(out, std::string("19017 Shininess:                 edit    \"") +
                                   row.text + "\"\n> 19013" +
                                   "                            slider  " +
                                   std::to_string(row.after)))
            << out;
        EXPECT_DOUBLE_EQ(material.shininess(), std::stod(row.text));
    }
}

TEST_F(MaterialDialog, OkStoresAllFiveValuesAndCancelNone)
{
    MaterialData material;
    material.setDiffuseColor(RGB(1, 2, 3));
    material.setTransparency(0.5);
    // Picks red as the emissive colour, cancels the colour dialog for the specular one and types a
    // shininess; the remaining values must come back as they went in.
    run({"click 19016", "255,0,0", "click 19015", "cancel", "19017 = 0.75", "ok"}, IDOK, material);
    EXPECT_EQ(material.emissiveColor(), RGB(255, 0, 0));
    EXPECT_EQ(material.specularColor(), 0u);
    EXPECT_DOUBLE_EQ(material.ambientIntensity(), 0.2);
    EXPECT_DOUBLE_EQ(material.shininess(), 0.75);
    EXPECT_DOUBLE_EQ(material.transparency(), 0.5);
    // The dialog has no control for the diffuse colour, yet must hand it back unchanged.
    EXPECT_EQ(material.diffuseColor(), RGB(1, 2, 3));

    const MaterialData before = material;
    run({"19014 = 0.9", "click 19016", "0,0,255", "cancel"}, IDCANCEL, material);
    EXPECT_TRUE(material.isIdenticalTo(before));
}

TEST_F(MaterialDialog, NotANumberTextIsReplacedByZero)
{
    MaterialData material;
    // NaN compares false with both 0 and 1, so a plain range test would let it pass; 0 has to be
    // stored instead.
    run({"19014 = nan", "ok"}, IDOK, material);
    EXPECT_DOUBLE_EQ(material.ambientIntensity(), 0);
}

TEST_F(MaterialDialog, HelpOpensTheMaterialTopic)
{
    MaterialData material;
    run({"help", "cancel"}, IDCANCEL, material);
    EXPECT_EQ(lastDialogHelpTopic(), kHelpTopicMaterial);
}
} // namespace
