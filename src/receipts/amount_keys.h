#pragma once

class QLineEdit;

namespace zova {

class Dialogs;

// An amount field of the counter takes digits, comma, point, Backspace, Enter and Esc (and the
// keys that only move); any other key shows "Insira somente valores numéricos!" and is dropped.
// A point types the decimal comma, so the keypad's point works as the operator expects.
void restrictToAmountKeys(QLineEdit* field, Dialogs& dialogs);

} // namespace zova
