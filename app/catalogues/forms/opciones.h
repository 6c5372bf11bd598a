// A radio group of the module's dialogs: a titled frame with one button
// per item, none chosen at first; the group reports the index clicked.
#pragma once

#include <QButtonGroup>
#include <QString>
#include <QStringList>

class QWidget;

namespace catalogos::forms {

// The frame is named `nombre`; its buttons are the group's buttons 0, 1 ...
QButtonGroup* CrearOpciones(QWidget* padre, const QString& titulo, const QString& nombre, const QStringList& items);
// Chooses item `indice` (none when it is out of range) without a click.
void ElegirOpcion(QButtonGroup* grupo, int indice);

}  // namespace catalogos::forms
