#include "group_box.h"

TGroupBox::TGroupBox(QWidget* parent) : QGroupBox(parent) {}
