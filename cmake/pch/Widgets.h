// Precompiled for the targets with windows: the standard library, Qt Widgets
// and the platform layer's text, file and window classes.
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QString>
#include <QTableWidget>
#include <QWidget>

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CFile.h"
#include "platform/afx/CString.h"
#include "platform/afx/CTime.h"
#include "platform/afx/win/Controls.h"
#include "platform/afx/win/Dc.h"
#include "platform/afx/win/Dialog.h"
#include "platform/afx/win/ListCtrl.h"
#include "platform/afx/win/MessageBox.h"
#include "platform/afx/win/UiSeam.h"
#include "platform/afx/win/Wnd.h"
