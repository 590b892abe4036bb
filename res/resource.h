// The program's fixed numbers: dialog templates, resources, commands, controls, timers and
// private messages. Every widget that has an id carries its name as its objectName, so tests
// can find it.
#pragma once

// Dialog templates
constexpr int IDD_ABOUTBOX = 100;
constexpr int IDD_MAIN = 102;
constexpr int IDD_FONT_SELECTION = 110;
constexpr int IDD_VISUAL_SETTINGS = 111;
constexpr int IDD_PROGRESS = 112;
constexpr int IDD_STATISTICS = 113;
constexpr int IDD_FIND = 114;

// Icons, images, toolbar
constexpr int IDR_MAINFRAME = 128;  // program icon
constexpr int IDI_ABOUT = 129;      // About box icon
constexpr int IDB_TOOLBAR_PNG = 148;
constexpr int IDB_STOP_PNG = 149;
constexpr int IDR_TOOLBAR = 151;  // toolbar resource and its fallback bitmap

// The standard dialog commands
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;

// Commands (and the string resources of their tooltips)
constexpr int ID_VISUAL_SETTINGS = 32000;
constexpr int ID_ADIF_OPEN = 37700;
constexpr int ID_ADIF_RELOAD = 37702;
constexpr int ID_ADIF_FIND = 37703;
constexpr int ID_ADIF_CHECK = 37704;
constexpr int ID_ADIF_STATISTICS = 37705;
constexpr int ID_ADIF_RECASTER = 37706;
constexpr int ID_ADIF_CHARTS = 37710;
constexpr int ID_ADIF_EXPORT = 37711;  // in the Open button's drop-down and the window menu
constexpr int ID_ADIF_VALIDATE = 37712;

// Window menu entries
constexpr int IDM_ABOUTBOX = 16;
constexpr int IDM_RESET_POSITION = 32;
constexpr int IDM_ON_TOP = 48;
constexpr int IDM_PROBLEMS = 64;  // on the toolbar's menu: the problems panel

// Controls
constexpr int IDC_INFO = 1000;
constexpr int IDC_DIRECTION = 1021;  // the Find dialog's group box
constexpr int IDC_TEXT_COLOR = 1056;
constexpr int IDC_BACK_COLOR = 1058;
constexpr int IDC_HEAD_TEXT_COLOR = 1060;
constexpr int IDC_HEAD_BACK_COLOR = 1062;
constexpr int IDC_SEL_TEXT_COLOR = 1064;
constexpr int IDC_SEL_BACK_COLOR = 1066;
constexpr int IDC_GRID_SCROLL = 1067;
constexpr int IDC_GRID_STYLE = 1068;
constexpr int IDC_DEFAULT = 1070;
constexpr int IDC_SELECT_FONT = 1072;
constexpr int IDC_LINES_COLOR = 1076;
constexpr int IDC_INVALID_COLOR = 1081;
constexpr int IDC_VALIDATION_ERROR_COLOR = 1082;
constexpr int IDC_VALIDATION_WARNING_COLOR = 1083;
constexpr int IDC_FONT_SAMPLE = 1092;
constexpr int IDC_FONT_NAME = 1136;
constexpr int IDC_FONT_SIZE = 1138;
constexpr int IDC_ITALIC = 1139;
constexpr int IDC_BOLD = 1140;
constexpr int IDC_UNDERLINE = 1145;
constexpr int IDC_GRID = 1147;
constexpr int IDC_SAMPLE_GRID = 1148;
constexpr int IDC_FIND_WHAT = 1180;
constexpr int IDC_MATCH_WHOLE_WORD = 1181;
constexpr int IDC_MATCH_CASE = 1182;
constexpr int IDC_PROGRESS_BAR = 1184;
constexpr int IDC_STOP = 1185;
constexpr int IDC_SEARCH_UP = 1186;
constexpr int IDC_SEARCH_DOWN = 1187;
constexpr int IDC_PROGRESS_LABEL = 1272;
constexpr int IDC_STAT_QSOS = 1299;
constexpr int IDC_STAT_CALLS = 1300;
constexpr int IDC_STAT_GRID = 1301;

// Timers of the main window
constexpr int IDT_RELAYOUT = 1;
constexpr int IDT_JOB_DONE = 2;

// Private messages
constexpr unsigned WM_STATUS_TEXT = 0x479;
constexpr unsigned WM_JOB_PROGRESS = 0x16B2;
