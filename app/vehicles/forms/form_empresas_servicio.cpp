/*
 * Sets up the list and editor windows of the service companies on top of the shared catalogue
 * forms. The base classes get the buttons, columns and fields through their constructors; what is
 * added here is the window's size, the sort order and the printing. Size and order live in the
 * settings file named by ini_: they are read at the first show and written as the user changes
 * them.
 */
#include "app/vehicles/forms/form_empresas_servicio.h"

#include <QCloseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>

#include "app/catalogues/columnas_empresa.h"
#include "app/catalogues/orden_lista.h"
#include "app/vehicles/empresas_servicio_informe.h"
#include "common/excepciones.h"
#include "common/vista_previa.h"
#include "platform/grid/db_grid.h"

namespace vehicles::forms {

// Each entry ties a table field to its caption and its edit's name, so a field renamed in the
// table has to be renamed here too. NOTAS is passed apart, as the argument for the notes.
TFormEdEmpreServ::TFormEdEmpreServ(catalogos::TEditorCatalogo& editor, QWidget* owner)
    : TFormEdFichaVehi(editor,
                       {{"EMPRESA", QStringLiteral("Empresa"), QStringLiteral("EditEmpresa")},
                        {"DIRECCION", QStringLiteral("Dirección"), QStringLiteral("EditDireccion")},
                        {"POBLACION", QStringLiteral("Población"), QStringLiteral("EditPoblacion")},
                        {"PROVINCIA", QStringLiteral("Provincia"), QStringLiteral("EditProvincia")},
                        {"COD_POSTAL", QStringLiteral("Cod. Postal"), QStringLiteral("EditCodPostal")},
                        {"PER_CONTACTO", QStringLiteral("Contacto"), QStringLiteral("EditContacto")},
                        {"TELEFONO1", QStringLiteral("Teléfonos"), QStringLiteral("EditTelefono1")},
                        {"TELEFONO2", QString(), QStringLiteral("EditTelefono2")},
                        {"FAX", QStringLiteral("Fax"), QStringLiteral("EditFax")},
                        {"MOVIL", QStringLiteral("Movil"), QStringLiteral("EditMovil")},
                        {"E_MAIL", QStringLiteral("Correo"), QStringLiteral("EditEMail")}},
                       {"NOTAS", QStringLiteral("Notas"), QStringLiteral("EditObservaciones")}, owner) {
  setObjectName(QStringLiteral("TFormEdEmpreServ"));
}

// ctx_ is kept as a reference, so the context must outlive the window.
TFormEmpreServ::TFormEmpreServ(const calc::CalcContext& ctx, catalogos::TListaCatalogo& lista, QString ini,
                               QWidget* owner)
    : TFormListaFicha(ctx, lista,
                      {{QStringLiteral("Añadir"), QStringLiteral("BtnAnadir"), QString()},
                       {QStringLiteral("Editar"), QStringLiteral("BtnEditar"), QString()},
                       {QStringLiteral("Eliminar"), QStringLiteral("BtnEliminar"), QString()},
                       {QStringLiteral("Imprimir"), QStringLiteral("BtnImprimir"), QString()},
                       {QStringLiteral("Cerrar"), QStringLiteral("BtnCerrar"), QString()}},
                      QStringLiteral("PnlRegistros"), QStringLiteral("GridEmpreServ"),
                      catalogos::ColumnasEmpresa({{QStringLiteral("EMPRESA"), QStringLiteral("Empresa")}}),
                      owner),
      ctx_(ctx),
      ini_(std::move(ini)) {
  setObjectName(QStringLiteral("TFormEmpreServ"));
  setWindowTitle(QStringLiteral("Empresas de Servicios"));
  setMinimumSize(kAnchoMinimoEmpreServ, kAltoMinimoEmpreServ);
  MemoNotas()->setMinimumHeight(95);
  MemoNotas()->setMaximumHeight(200);
  MenuRejilla(QStringLiteral("Ocultar / Visualizar Columnas"), QStringLiteral("AccionOcultarVisualizarColumnas"),
              QStringLiteral("fConfigGridEmpreServ"));
  connect(Grid(), &platform::grid::TDBGrid::TitleClick, this,
          [this](int, const QString& campo) { ClickTitulo(campo); });
}

void TFormEmpreServ::FormShow() {
  // Only the first show restores the saved state; a later one keeps the size, order and columns
  // the window has by then.
  if (!mostrado_) {
    const TTamanoLista t = LeerTamanoLista(ini_, ClavesTamanoEmpreServ());
    resize(t.ancho, t.alto);
    catalogos::AplicarOrdenGuardado(ini_, OrdenEmpreServ(), lista_.Tabla());
    Disposicion().Aplicar();
  }
  // Set after the resize above, so that a resize event arriving during it does not write the size
  // back.
  mostrado_ = true;
  TFormListaFicha::FormShow();
}

void TFormEmpreServ::ClickTitulo(const QString& campo) {
  // The qualified name is needed: inside the class, plain ClickTitulo would find this method and
  // not the free function.
  catalogos::ClickTitulo(ini_, OrdenEmpreServ(), lista_.Tabla(), campo.toStdString());
}

void TFormEmpreServ::resizeEvent(QResizeEvent* evento) {
  TFormListaFicha::resizeEvent(evento);
  if (mostrado_) GuardarTamanoLista(ini_, ClavesTamanoEmpreServ(), {width(), height()});
}

void TFormEmpreServ::closeEvent(QCloseEvent* evento) {
  engine::TEngineTable& t = lista_.Tabla();
  // A record still being added or edited is cancelled before the base closes the window, so the
  // table goes back to browsing. Active is tested first, as a closed table has nothing to cancel.
  if (t.Active() && t.State() != engine::TDataSetState::dsBrowse) t.Cancel();
  TFormListaFicha::closeEvent(evento);
}

void TFormEmpreServ::MostrarEditor(catalogos::TEditorCatalogo& editor) {
  TFormEdEmpreServ ventana(editor, this);
  ventana.ShowModal();
}

void TFormEmpreServ::Imprimir() {
  // Imprimir is public and can be called without the button, so it applies the button's own
  // condition.
  if (!BtnImprimir()->isEnabled()) return;
  common::EjecutarProtegido([&] {
    // The report lives only inside this block, so the preview has to be finished with it on
    // return.
    TInformeEmpreServ informe(ctx_, lista_.Tabla());
    common::MostrarVistaPrevia(informe.Informe());
    return true;
  });
}

}  // namespace vehicles::forms
