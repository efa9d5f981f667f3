#include "ui/DialogHelp.h"

namespace
{
int g_lastTopic = 0;
}

void showDialogHelp(int topic)
{
    g_lastTopic = topic;
}

int lastDialogHelpTopic()
{
    return g_lastTopic;
}
