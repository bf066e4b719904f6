// The builder's class identifiers, by which the reader tells its objects apart.
#pragma once

#include "platform/com/com.h"

// Declares the identifiers that decide how an object is read; the definitions are elsewhere.
// CQVXHvnObjectUnitInfo compares them by value to choose a request list, and the module's form
// walk uses the form class to pick out its objects. A class added here gets only the general
// control requests until it is named in those comparisons.
extern const platform::com::CLSID CLSID_HvnProject;
extern const platform::com::CLSID CLSID_HvnModule;
extern const platform::com::CLSID CLSID_HvnForm;
extern const platform::com::CLSID CLSID_HvnMenu;
// Its request list differs from the one shared by CLSID_HvnCustom5 and CLSID_HvnCustom6 in the ids
// after the second.
extern const platform::com::CLSID CLSID_HvnCustom4;
extern const platform::com::CLSID CLSID_HvnCustom5;
extern const platform::com::CLSID CLSID_HvnCustom6;
extern const platform::com::CLSID CLSID_HvnExcludedA;
extern const platform::com::CLSID CLSID_HvnExcludedB;
// The builder's control classes, from CLSID_HvnCheckBox to CLSID_HvnFrame.
extern const platform::com::CLSID CLSID_HvnCheckBox;
extern const platform::com::CLSID CLSID_HvnComboBox;
extern const platform::com::CLSID CLSID_HvnCommandButton;
extern const platform::com::CLSID CLSID_HvnGroup;
extern const platform::com::CLSID CLSID_HvnListBox;
extern const platform::com::CLSID CLSID_HvnOptionButton;
extern const platform::com::CLSID CLSID_HvnScrollBar;
extern const platform::com::CLSID CLSID_HvnStaticText;
extern const platform::com::CLSID CLSID_HvnTextBox;
extern const platform::com::CLSID CLSID_HvnListView;
// Like the timer and shape classes, it is not asked for a tab number.
extern const platform::com::CLSID CLSID_HvnProgressBar;
extern const platform::com::CLSID CLSID_HvnSlider;
extern const platform::com::CLSID CLSID_HvnTreeView;
extern const platform::com::CLSID CLSID_HvnTab;
// Its caption is read through an id of its own, not through -518.
extern const platform::com::CLSID CLSID_HvnToolbar;
extern const platform::com::CLSID CLSID_HvnDriveList;
extern const platform::com::CLSID CLSID_HvnFileList;
extern const platform::com::CLSID CLSID_HvnFolderList;
extern const platform::com::CLSID CLSID_HvnTimer;
extern const platform::com::CLSID CLSID_HvnShape;
extern const platform::com::CLSID CLSID_HvnGraph;
// Together with the list view, it has a separate request for kind 6.
extern const platform::com::CLSID CLSID_HvnTable;
extern const platform::com::CLSID CLSID_HvnAnimation;
extern const platform::com::CLSID CLSID_HvnImage;
extern const platform::com::CLSID CLSID_HvnMCI;
extern const platform::com::CLSID CLSID_HvnDBAccess;
extern const platform::com::CLSID CLSID_HvnDDE;
extern const platform::com::CLSID CLSID_HvnExcelLink;
extern const platform::com::CLSID CLSID_HvnPrint;
extern const platform::com::CLSID CLSID_HvnFrame;
