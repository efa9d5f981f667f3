/*
 * Turns the dialog model's fonts, colours and texts into Qt's and, for colours and texts, back
 * again, with no state kept between calls.
 */
#include "host/ui/qt/QtFonts.h"

#include <QApplication>

QFont qtFont(const LOGFONT& font)
{
    QFont result = QApplication::font();
    if (!font.lfFaceName.empty() && font.lfFaceName != L"Sans Serif")
        result.setFamily(QString::fromStdWString(font.lfFaceName));
    // Either sign gives a size in pixels, so -13 and 13 both become 13; 0 keeps the application
    // font's size.
    if (font.lfHeight != 0)
        result.setPixelSize(font.lfHeight < 0 ? -font.lfHeight : font.lfHeight);
    result.setBold(font.lfWeight >= FW_BOLD);
    result.setItalic(font.lfItalic != 0);
    result.setUnderline(font.lfUnderline != 0);
    return result;
}

QColor qtColor(COLORREF color)
{
    return QColor(GetRValue(color), GetGValue(color), GetBValue(color));
}

COLORREF modelColor(const QColor& color)
{
    return RGB(static_cast<BYTE>(color.red()), static_cast<BYTE>(color.green()),
               static_cast<BYTE>(color.blue()));
}

QString qtText(const std::wstring& text)
{
    return QString::fromStdWString(text);
}

std::wstring modelText(const QString& text)
{
    return text.toStdWString();
}
