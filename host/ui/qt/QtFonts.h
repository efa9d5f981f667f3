#pragma once
#include <QColor>
#include <QFont>
#include <QString>

#include "host/ui/CGdi.h"

// Conversions between the dialog model's fonts, colours and texts and Qt's.
QFont qtFont(const LOGFONT& font);
QColor qtColor(COLORREF color);
COLORREF modelColor(const QColor& color);
QString qtText(const std::wstring& text);
std::wstring modelText(const QString& text);
