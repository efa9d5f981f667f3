/*
 * Passes a help topic to the application and remembers it.
 */
#include "ui/DialogHelp.h"

#include "app/CLumoraUiApp.h"

namespace
{
int g_lastTopic = 0;
}

void showDialogHelp(int topic)
{
    g_lastTopic = topic;
    theLumoraApp().showHelp(topic);
}

int lastDialogHelpTopic()
{
    return g_lastTopic;
}
