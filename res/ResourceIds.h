/* Numbers shared by the program code and Dozwell.rc.
   Plain C preprocessor only: the resource compiler reads this file too. */
#ifndef DOZWELL_RESOURCE_IDS_H
#define DOZWELL_RESOURCE_IDS_H

/* Menu and its commands */
#define TrayMenu 100
#define CmdExit 101
#define CmdAbout 102
#define CmdSettings 103
#define CmdActive 104

/* Dialogs */
#define SettingsDialog 500
#define AboutDialog 600

/* Icon groups */
#define AppIcon 1000
#define InactiveIcon 1002
#define NowIcon 1003
#define NeverIcon 1004
#define ActiveIcon 1005

/* Settings dialog controls */
#define NowGroupBox 501
#define NeverGroupBox 502
#define CornerSizeEdit 511
#define LaunchStartCheck 512
#define CornerSizeSpin 513
#define OptionsGroupBox 514

/* Radio button for corner k is base + k; k = -1 (no corner) gives 550 and 560. */
#define NowRadioBase 551
#define NeverRadioBase 561

#endif
