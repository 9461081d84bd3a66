/*
 * Draws the branding header of the main panel from a constant table of layouts. ShowLogo picks one
 * row, recolours the header frame, moves the logo control, loads the logo image when the row names
 * one, and then adds the program title and the row's company lines as text controls in the row's
 * text style. Every text goes through ShowInfoText, which asks NewTextMessage for a control and
 * styles it from the 1-based styles table. Nothing here removes the texts of an earlier call.
 */
#include "app/branding.h"
#include "app/startup.h"
#include "platform/ui.h"
#include "uir_ids.h"
#include <QFont>
#include <QGuiApplication>
#include <string>

namespace {

struct BrandLine {
    const char *text;
    // Given as left then top, while NewTextMessage and SetCtrlPos take top first; ShowInfoText
    // does the swap.
    int left, top, pointSize;
};

struct BrandVariant {
    int headerColor;
    int logoTop, logoLeft;
    const char *logoFile; // bare file name next to the panel resource; nullptr: none
    int style;            // 1, 2 or 3
    int titleLeft, titleTop, titleSize;
    // Only the first lineCount entries of lines are drawn; 0 draws the title alone, and the unused
    // entries stay zero-filled.
    int lineCount;
    BrandLine lines[3];
};

// Company data is fictional: web addresses in the reserved .example domain, telephone numbers under
// the unassigned country code +99.
const BrandVariant variants[BRANDING_VARIANT_COUNT] = {
    // 0: no logo, title only
    {0xFFFFFF, 5, 800, nullptr, 2, 280, 20, 22, 0, {}},
    {0xFFFFFF, 6, 10, "logo_kolvu_white.png", 1, 323, 16, 20, 2,
     {{"Kolvu Colour Instruments", 660, 10, 10}, {"www.kolvu.example", 660, 30, 10}}},
    {0xFFFFFF, 6, 10, "logo_kolvu_white.png", 2, 323, 16, 20, 3,
     {{"Kolvu Colour Instruments", 660, 4, 10}, {"Tel. +99 555 0100", 660, 20, 10},
      {"www.kolvu.example", 660, 36, 10}}},
    {0xFFFFFF, 6, 10, "logo_tinctor.png", 1, 323, 16, 20, 2,
     {{"Harkko Sensor Systems", 660, 10, 10}, {"www.harkko.example", 660, 30, 10}}},
    {0xFFFFFF, 6, 10, "logo_tinctor.png", 2, 323, 16, 20, 3,
     {{"Harkko Sensor Systems", 660, 4, 10}, {"Tel. +99 555 0142", 660, 20, 10},
      {"www.harkko.example", 660, 36, 10}}},
    // 5: the variant the program starts with
    {0x0080FF, 6, 325, "logo_kolvu.png", 3, 323, 30, 18, 3,
     {{"Kolvu Colour Instruments", 15, 5, 12}, {"Tel. +99 555 0100", 15, 20, 12},
      {"www.kolvu.example", 15, 35, 12}}},
    {0xFFFFFF, 6, 10, "logo_kolvu_white.png", 2, 323, 16, 20, 0, {}},
    {0xFFFFFF, 6, 10, "logo_tinctor.png", 2, 323, 16, 20, 0, {}},
    {0xFFFFFF, 6, 10, "logo_tinctor.png", 1, 323, 16, 20, 2,
     {{"Vireo Optical Works", 660, 10, 10}, {"www.vireo.example", 660, 30, 10}}},
    {0xFFFFFF, 6, 10, "logo_tinctor.png", 2, 323, 16, 20, 3,
     {{"Vireo Optical Works", 660, 4, 10}, {"Tel. +99 555 0177", 660, 20, 10},
      {"www.vireo.example", 660, 36, 10}}},
    {0xFFFFFF, 6, 860, "logo_tinctor.png", 2, 20, 16, 20, 0, {}},
    {0xFFFFFF, 6, 860, "logo_kolvu_white.png", 2, 20, 16, 20, 2,
     {{"Kolvu Colour Instruments", 400, 10, 10}, {"www.kolvu.example", 400, 30, 10}}},
    {0xFFFFFF, 6, 860, "logo_tinctor.png", 1, 20, 16, 20, 2,
     {{"Harkko Sensor Systems", 400, 10, 10}, {"www.harkko.example", 400, 30, 10}}},
};

struct TextStyle {
    int text;
    int background;
};
// Indexed by style - 1, so style 1 is the first row; every variant uses style 1, 2 or 3.
const TextStyle styles[] = {
    {0x808080, 0xFFFFFF},
    {0x000000, 0xFFFFFF},
    {0xFFFFFF, COLOR_TRANSPARENT},
};

void ShowInfoText(int style, const char *text, int left, int top, int pointSize)
{
    const int ctrl = NewTextMessage(mainpanel, top, left, "");
    SetCtrlFont(mainpanel, ctrl, AppFontFamily(), pointSize);
    // Precondition: style is 1..3, since it indexes styles without a check.
    SetCtrlColor(mainpanel, ctrl, COLOR_TEXT, styles[style - 1].text);
    SetCtrlColor(mainpanel, ctrl, COLOR_TEXT_BG, styles[style - 1].background);
    SetCtrlVal(mainpanel, ctrl, std::string(text));
}

} // namespace

const char *AppFontFamily()
{
    // Kept for the life of the program so the returned c_str stays valid after the call; an empty
    // family name is looked up again on the next call.
    static std::string family;
    if (family.empty())
        family = QGuiApplication::font().family().toStdString();
    return family.c_str();
}

void ShowInfoText1(const char *text, int left, int top, int pointSize) { ShowInfoText(1, text, left, top, pointSize); }
void ShowInfoText2(const char *text, int left, int top, int pointSize) { ShowInfoText(2, text, left, top, pointSize); }
void ShowInfoText3(const char *text, int left, int top, int pointSize) { ShowInfoText(3, text, left, top, pointSize); }

void ShowLogo(int variant)
{
    if (variant < 0 || variant >= BRANDING_VARIANT_COUNT)
        return;
    const BrandVariant &v = variants[variant];
    SetCtrlColor(mainpanel, MAINP_HEADER, COLOR_FRAME, v.headerColor);
    SetCtrlPos(mainpanel, MAINP_LOGO, v.logoTop, v.logoLeft);
    // Variant 0 has no file, so the logo control keeps whatever image it already shows while still
    // being moved.
    if (v.logoFile)
        DisplayImageFile(mainpanel, MAINP_LOGO, JoinPath(uir_dir, v.logoFile)); // a missing logo changes nothing
    ShowInfoText(v.style, PROGRAM_TITLE, v.titleLeft, v.titleTop, v.titleSize);
    for (int i = 0; i < v.lineCount; ++i)
        ShowInfoText(v.style, v.lines[i].text, v.lines[i].left, v.lines[i].top, v.lines[i].pointSize);
}
