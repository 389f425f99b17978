#include "edit.h"

TEdit::TEdit(QWidget* parent) : QLineEdit(parent) {}
