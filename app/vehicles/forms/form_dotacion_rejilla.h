// The read-only grids of the vehicle editor's tab lists and the tool
// history: titles, whole-row selection, one row per line with its CODIGO
// kept in the first cell.
#pragma once

#include <QStringList>
#include <QTableWidget>
#include <functional>
#include <initializer_list>

namespace vehicles {

void PrepararRejillaLineas(QTableWidget& grid, const QStringList& titulos);
// Starts a refill: no rows.
void VaciarRejillaLineas(QTableWidget& grid);
void AnadirFilaLinea(QTableWidget& grid, int codigo, const QStringList& textos);
// The CODIGO of the selected row (the first when none is), 0 when empty.
int CodigoLineaActual(const QTableWidget& grid);

}  // namespace vehicles

#include "app/kit/forms/combos_catalogo.h"

namespace vehicles {

// A catalogue as a combo (the kit's).
using kit::ElegirEnCombo;
using kit::LlenarComboCatalogo;

}  // namespace vehicles

namespace calc {
class EErrorAceptar;
}

namespace vehicles {

// A line editor's failed save: the global error handler with the
// editor's text and the cause.
void ProcesarErrorAceptar(const calc::EErrorAceptar& error);

}  // namespace vehicles

class QBoxLayout;
class QPushButton;
namespace common {
class tFormBase;
}

namespace vehicles {

// The "&Aceptar" (default, BtnAceptar) and "&Cancelar" (rejects) buttons at
// the foot of a dialog; Accept runs `aceptar`. Returns the Accept button.
QPushButton* BotonesAceptarCancelar(common::tFormBase& form, QBoxLayout& layout, const std::function<void()>& aceptar);

}  // namespace vehicles

namespace vehicles {

// A tool bar row of buttons, each named after its caption and running its
// action.
struct TBotonAccion {
  QString texto;
  std::function<void()> accion;
};
void AnadirBotonesAccion(QBoxLayout& barra, QWidget& padre, std::initializer_list<TBotonAccion> botones);

}  // namespace vehicles

class QGroupBox;
class QRadioButton;

namespace vehicles {

// A titled "SI"/"NO" choice.
QGroupBox* GrupoSiNo(const QString& titulo, QRadioButton*& si, QRadioButton*& no, QWidget* padre);

}  // namespace vehicles

namespace vehicles {

// A criterion's "Eliminar Filtro" button (object name "BtnEliminar" +
// `criterio`), and a control with such a button beside it.
QPushButton* BotonEliminar(QWidget* padre, const QString& criterio);
QWidget* ConBoton(QWidget* padre, QWidget* control, QPushButton* boton);
// A date criterion's masked edit with its calendar button ("BtnFecha" +
// `criterio`) and its "Eliminar Filtro" button.
QWidget* FechaConBotones(QWidget* padre, QLineEdit* fecha, const QString& criterio);

}  // namespace vehicles
