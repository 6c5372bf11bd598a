/*
 * Adapts the generic list-with-notes window and its record editor to the owners by passing tables
 * of fields, buttons and columns to the base constructors. Added here are searching, printing and
 * remembering the window size and notes height in the settings file. Adding and deleting run
 * through TrasDialogo, which learns from the shared DialogoAceptado flag whether the count has to
 * be refreshed. Sizes are saved only after FormShow has finished, so that building the window does
 * not overwrite the stored ones.
 */
#include "app/vehicles/forms/form_propietarios.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QSplitter>

#include "app/vehicles/propietarios_informe.h"
#include "common/buscar_texto.h"
#include "common/excepciones.h"
#include "common/vista_previa.h"
#include "platform/grid/db_grid.h"

namespace vehicles::forms {

// Each entry gives the database field, the visible label and the object name of its edit box; the
// separate NOTAS entry after the list describes the notes memo.
TFormEdPropietarios::TFormEdPropietarios(catalogos::TEditorCatalogo& editor, QWidget* owner)
    : TFormEdFichaVehi(editor,
                       {{"PROPIETARIO", QStringLiteral("Propietario"), QStringLiteral("EditPropietario")},
                        {"CIF_NIF", QStringLiteral("C.I.F/N.I.F"), QStringLiteral("EditDni")},
                        {"DIRECCION", QStringLiteral("Domicilio"), QStringLiteral("EditDomicilio")},
                        {"POBLACION", QStringLiteral("Población"), QStringLiteral("EditPoblacion")},
                        {"PROVINCIA", QStringLiteral("Provincia"), QStringLiteral("EditProvincia")},
                        {"COD_POSTAL", QStringLiteral("Cod. Postal"), QStringLiteral("EditCodPostal")},
                        {"TELEFONO", QStringLiteral("Teléfono"), QStringLiteral("EditTelefono")},
                        {"MOVIL", QStringLiteral("Movil"), QStringLiteral("EditMovil")},
                        {"PASAPORTE", QStringLiteral("Pasaporte"), QStringLiteral("EditPasaporte")},
                        {"PER_RES", QStringLiteral("P.Resid."), QStringLiteral("EditPerResidencia")},
                        {"E_MAIL", QStringLiteral("E-Mail"), QStringLiteral("EditEMail")}},
                       {"NOTAS", QStringLiteral("Notas"), QStringLiteral("DbmNotas")}, owner) {
  setObjectName(QStringLiteral("TFormEdPropietarios"));
}

// The order of the button list matters, because buttons are fetched by position counted from zero:
// Añadir is 0, Buscar is 4, Repetir busqueda is 5 and Cerrar is 6. Inserting a button before these
// shifts the numbers used by Boton here and in the header.
TFormPropietarios::TFormPropietarios(const calc::CalcContext& ctx, TListaPropietarios& lista, QString ini,
                                     QWidget* owner)
    : TFormListaFicha(ctx, lista,
                      {{QStringLiteral("Añadir"), QStringLiteral("BtnAnadir"), QStringLiteral("Añadir un registro")},
                       {QStringLiteral("Editar"), QStringLiteral("BtnEditar"), QStringLiteral("Editar un registro")},
                       {QStringLiteral("Eliminar"), QStringLiteral("BtnEliminar"),
                        QStringLiteral("Eliminar un registro")},
                       {QStringLiteral("Imprimir"), QStringLiteral("BtnImprimir"), QStringLiteral("Imprimir")},
                       {QStringLiteral("Buscar"), QStringLiteral("BtnBuscar"), QStringLiteral("Buscar")},
                       {QStringLiteral("Repetir busqueda"), QStringLiteral("BtnBuscaSiguiente"),
                        QStringLiteral("Repetir busqueda")},
                       {QStringLiteral("Cerrar"), QStringLiteral("BtnSalir"), QStringLiteral("Cerrar")}},
                      QStringLiteral("PnlNumReg"), QStringLiteral("GridPropietarios"),
                      {{QStringLiteral("PROPIETARIO"), QStringLiteral("Propietario")},
                       {QStringLiteral("CIF_NIF"), QStringLiteral("C.I.F / N.I.F")},
                       {QStringLiteral("PASAPORTE"), QStringLiteral("Pasaporte")},
                       {QStringLiteral("PER_RES"), QStringLiteral("Permiso Residencia")},
                       {QStringLiteral("TELEFONO"), QStringLiteral("Teléfono")},
                       {QStringLiteral("MOVIL"), QStringLiteral("Movil")},
                       {QStringLiteral("DIRECCION"), QStringLiteral("Dirección")},
                       {QStringLiteral("COD_POSTAL"), QStringLiteral("Cod. Postal")},
                       {QStringLiteral("POBLACION"), QStringLiteral("Población")},
                       {QStringLiteral("PROVINCIA"), QStringLiteral("Provincia")},
                       {QStringLiteral("E_MAIL"), QStringLiteral("E-Mail")}},
                      owner),
      ctx_(ctx),
      ini_(std::move(ini)) {
  setObjectName(QStringLiteral("TFormPropietarios"));
  setWindowTitle(QStringLiteral("Propietarios"));
  setMinimumSize(kAnchoMinimoPropietarios, kAltoMinimoPropietarios);
  MemoNotas()->setObjectName(QStringLiteral("PnlNotas"));
  MemoNotas()->setMinimumHeight(kNotasMinimoPropietarios);
  MemoNotas()->setMaximumHeight(kNotasMaximoPropietarios);
  const TTamanoLista t = LeerTamanoLista(ini_, ClavesTamanoPropietarios());
  resize(t.ancho, t.alto);
  const int notas = LeerPnlNotasPropietarios(ini_);
  // The grid gets what the notes leave: a height of 500 with notes of 80 asks for 420 and 80.
  Divisor()->setSizes({t.alto - notas, notas});
  // Saves the height the memo really has, after its minimum and maximum have been applied, not the
  // position of the handle.
  connect(Divisor(), &QSplitter::splitterMoved, this,
          [this](int, int) { GuardarPnlNotasPropietarios(ini_, MemoNotas()->height()); });
  MenuRejilla(QStringLiteral("Ocultar/Visualizar Columnas"), QStringLiteral("AccionOcultarColumnas"),
              QStringLiteral("fConfigGridPropietarios"));
  connect(Boton(4), &QPushButton::clicked, this, &TFormPropietarios::Buscar);
  connect(Boton(5), &QPushButton::clicked, this, &TFormPropietarios::RepetirBuscar);
}

// Defined here, where TFormBuscarTexto is a complete type; the header only declares it, and
// unique_ptr needs the full type to delete it.
TFormPropietarios::~TFormPropietarios() = default;

void TFormPropietarios::FormShow() {
  TFormListaFicha::FormShow();
  // There is no search to repeat yet; Buscar enables the button.
  BtnBuscaSiguiente()->setEnabled(false);
  Grid()->setFocus();
  // Set last, so that the resizes made while opening are not saved as if the user had made them.
  mostrado_ = true;
}

void TFormPropietarios::resizeEvent(QResizeEvent* evento) {
  TFormListaFicha::resizeEvent(evento);
  if (mostrado_) GuardarTamanoLista(ini_, ClavesTamanoPropietarios(), {width(), height()});
}

// The window can live on the stack because ShowModal returns only after it closes. The outcome is
// not returned from here; TrasDialogo reads it from the shared state.
void TFormPropietarios::MostrarEditor(catalogos::TEditorCatalogo& editor) {
  TFormEdPropietarios ventana(editor, this);
  ventana.ShowModal();
}

// Runs the action first and looks at the flag afterwards. Clearing it once used keeps a later
// cancelled dialog from being taken for an accepted one.
void TFormPropietarios::TrasDialogo(const std::function<void()>& accion) {
  accion();
  if (ctx_.estado->DialogoAceptado) {
    MuestraNumRegistros();
    ctx_.estado->DialogoAceptado = false;
  }
}

void TFormPropietarios::Anadir() {
  TrasDialogo([this] { lista_.Anadir([this](catalogos::TEditorCatalogo& e) { MostrarEditor(e); }); });
}

void TFormPropietarios::Eliminar() {
  // The button's state doubles as the permission, for calls that do not come from a click.
  if (!BtnEliminar()->isEnabled()) return;
  TrasDialogo([this] { lista_.Eliminar([this](catalogos::TEditorCatalogo& e) { MostrarEditor(e); }); });
}

void TFormPropietarios::Imprimir() {
  if (!BtnImprimir()->isEnabled()) return;
  common::EjecutarProtegido([&] {
    // The report is a local object, so it exists for as long as the preview call runs.
    TInformePropietarios informe(ctx_, lista_.Tabla());
    common::MostrarVistaPrevia(informe.Informe());
    return true;
  });
}

// Does nothing on a closed or empty table. The search window is created at the first search and
// then kept, because RepetirBuscar continues with the same object.
void TFormPropietarios::Buscar() {
  if (!lista_.Tabla().Active() || lista_.Tabla().IsEmpty()) return;
  if (!buscador_) buscador_ = std::make_unique<common::TFormBuscarTexto>(this);
  buscador_->Buscar(lista_.Tabla(), common::TFormBuscarTexto::kNuevaBusqueda, QStringLiteral("Propietarios"));
  BtnBuscaSiguiente()->setEnabled(true);
}

// Needs an earlier Buscar: without a search window there is nothing to repeat and the call
// returns.
void TFormPropietarios::RepetirBuscar() {
  if (!lista_.Tabla().Active() || lista_.Tabla().IsEmpty() || !buscador_) return;
  buscador_->Buscar(lista_.Tabla(), common::TFormBuscarTexto::kRepetirBusqueda, QStringLiteral("Propietarios"));
}

}  // namespace vehicles::forms
