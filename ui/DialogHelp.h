#pragma once

// Opens the module's help at `topic` for a dialog's help button or F1.
void showDialogHelp(int topic);

// Help topics of the dialogs.
inline constexpr int kHelpTopicMaterial = 1001;
inline constexpr int kHelpTopicOptions = 1002;

// For tests: the last topic asked for, 0 before any.
int lastDialogHelpTopic();
