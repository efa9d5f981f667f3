#pragma once

class CView;

// The window of the current drawing, the parent of the module's dialogs. This host opens no
// windows: always null, which every caller takes as "the host's main window" or "the current
// drawing".
CView* acedGetAcadDwgView();
