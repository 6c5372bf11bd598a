// The controls the modules' list and dialog windows share. The read-only
// line grids (the vehicle editor's tab lists, the tool history, the
// history dialogs): titles, whole-row selection, one row per line with its
// CODIGO kept in the first cell. Then catalogue combos, the line editors'
// failed save, the dialogs' Aceptar/Cancelar foot, tool bar rows of
// buttons, SI/NO choices and the criteria's "Eliminar Filtro" buttons.
#pragma once

#include <QStringList>
#include <QTableWidget>
#include <functional>
#include <initializer_list>

namespace app::lists {

void PrepararRejillaLineas(QTableWidget& grid, const QStringList& titulos);
// Starts a refill: no rows.
void VaciarRejillaLineas(QTableWidget& grid);
void AnadirFilaLinea(QTableWidget& grid, int codigo, const QStringList& textos);
// The CODIGO of the selected row (the first when none is), 0 when empty.
int CodigoLineaActual(const QTableWidget& grid);

}  // namespace app::lists

class QComboBox;
namespace calc {
struct CalcContext;
}

namespace app::lists {

// A catalogue as a combo: a blank first item (code 0), then each row's
// `campo` ordered by it, with its CODIGO as the item's data.
void LlenarComboCatalogo(QComboBox& combo, const calc::CalcContext& ctx, const char* tabla, const char* campo);
// Selects the item of that code (the blank one when none).
void ElegirEnCombo(QComboBox& combo, int codigo);

}  // namespace app::lists

namespace calc {
class EErrorAceptar;
}

namespace app::lists {

// A line editor's failed save: the global error handler with the
// editor's text and the cause.
void ProcesarErrorAceptar(const calc::EErrorAceptar& error);

}  // namespace app::lists

class QBoxLayout;
class QHBoxLayout;
class QPushButton;
class QWidget;
namespace common {
class tFormBase;
}

namespace app::lists {

// The "&Aceptar" (BtnAceptar) and "&Cancelar" (BtnCancelar) buttons at the
// bottom right of a dialog; Cancelar rejects it when it is a QDialog.
// `porDefecto`: Aceptar answers Enter; `ayudas`: the buttons' tooltips;
// `rechaza`: Cancelar rejects the dialog (false: the caller's own Cancel
// step does). The caller connects Aceptar.
struct TBotonesDialogo {
  QPushButton* aceptar = nullptr;
  QPushButton* cancelar = nullptr;
  QHBoxLayout* fila = nullptr;  // the foot's row
};
TBotonesDialogo CrearBotonesDialogo(QWidget& dialogo, QBoxLayout& raiz, bool porDefecto, bool ayudas = false,
                                    bool rechaza = true);

// The same foot with one more button ("&Limpiar", "C&ontinuar" ...), where
// the dialog shows it; the caller connects it.
enum class TLugarBoton { Izquierda, EntreAmbos, Derecha };
struct TOtroBoton {
  const char* nombre;   // "BtnLimpiar"
  const char* texto;    // "&Limpiar"
  const char* consejo;  // its tool tip (null: none)
  TLugarBoton lugar;    // left of the stretch, between Aceptar and Cancelar, after Cancelar
};
struct TBotonesPie : TBotonesDialogo {
  QPushButton* otro = nullptr;
};
TBotonesPie CrearBotonesDialogo(QWidget& dialogo, QBoxLayout& raiz, const TOtroBoton& otro, bool ayudas = false,
                                bool rechaza = true);

// That foot with Aceptar answering Enter and running `aceptar`. Returns the
// Accept button.
QPushButton* BotonesAceptarCancelar(common::tFormBase& form, QBoxLayout& layout, const std::function<void()>& aceptar);

// The line editors' foot: "C&ontinuar" (BtnContinuar) at the left, "&Aceptar"
// (BtnAceptar) and "&Cancelar" (BtnCancelar) at the right, or all three at
// the right. The caller connects them.
struct TPieContinuar {
  const char* consejo_continuar = nullptr;  // Continuar's tool tip (null: none)
  bool consejos = false;                    // Aceptar's and Cancelar's tool tips
  bool a_la_derecha = false;                // Continuar beside the other two
};
struct TBotonesContinuar {
  QHBoxLayout* fila;
  QPushButton* continuar;
  QPushButton* aceptar;
  QPushButton* cancelar;
};
TBotonesContinuar BotonesContinuar(QWidget& ventana, QBoxLayout& layout, const TPieContinuar& pie);

}  // namespace app::lists

namespace app::lists {

// A tool bar row of buttons, each named after its caption and running its
// action.
struct TBotonAccion {
  QString texto;
  std::function<void()> accion;
};
void AnadirBotonesAccion(QBoxLayout& barra, QWidget& padre, std::initializer_list<TBotonAccion> botones);

}  // namespace app::lists

class QGroupBox;
class QRadioButton;

namespace app::lists {

// A titled "SI"/"NO" choice.
QGroupBox* GrupoSiNo(const QString& titulo, QRadioButton*& si, QRadioButton*& no, QWidget* padre);

}  // namespace app::lists

namespace app::lists {

// A criterion's "Eliminar Filtro" button (object name "BtnEliminar" +
// `criterio`), and a control with such a button beside it.
QPushButton* BotonEliminar(QWidget* padre, const QString& criterio);
QWidget* ConBoton(QWidget* padre, QWidget* control, QPushButton* boton);
// A date criterion's masked edit with its calendar button ("BtnFecha" +
// `criterio`) and its "Eliminar Filtro" button.
QWidget* FechaConBotones(QWidget* padre, QLineEdit* fecha, const QString& criterio);

}  // namespace app::lists
