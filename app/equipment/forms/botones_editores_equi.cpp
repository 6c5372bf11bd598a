/*
 * Builds small controls that editors place beside their own fields. The two layout functions wrap
 * a combo or an edit and return the row for the caller to place; the third adds a context action
 * to a list. Each moves the caller's callback into a lambda that runs on a later click, so nothing
 * captured there may refer to a local.
 */
#include "app/equipment/forms/botones_editores_equi.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QToolButton>

#include "app/kit/forms/barra.h"
#include "app/kit/forms/selector_documento.h"
#include "app/shell/estado_programa.h"
#include "app/warehouse/ventanas_almacen.h"
#include "common/excepciones.h"

namespace equipos {

QLayout* ListaConCatalogoEqui(const calc::CalcContext& ctx, QComboBox* combo, const char* boton, const char* ayuda,
                              catalogos::TCatalogo catalogo, QWidget* owner, std::function<void()> despues) {
  combo->setMaxVisibleItems(30);
  QLayout* fila = kit::ListaConBoton(combo, boton, owner, [ctx, catalogo, owner, despues = std::move(despues)] {
    common::EjecutarProtegido([&] {
      warehouse::AbrirCatalogoDesdeEditor(ctx, catalogo, owner);
      return true;
    });
    // `despues` may be empty; calling an empty std::function would throw.
    if (despues) despues();
  });
  // The button is taken by position: the row must hold it as its second item.
  QWidget* b = fila->itemAt(1)->widget();
  b->setToolTip(QString::fromUtf8(ayuda));
  b->setEnabled(app::shell::Registro().BuscarVentana<warehouse::TCatalogoDesdeEditorFirma>(
                    warehouse::kCatalogoDesdeEditor) != nullptr);
  return fila;
}

QLayout* DocumentoConSelectorEqui(const calc::CalcContext& ctx, QLineEdit* edit, const char* boton,
                                  const QString& filtro, QWidget* owner, std::function<void()> elegido) {
  QHBoxLayout* fila =
      kit::SelectorDocumento(edit, boton, ctx.estado->CarpetaPrograma + "/Documentos", filtro, owner,
                             [edit, elegido = std::move(elegido)](const QString& fichero) {
                               edit->setText(fichero.left(edit->maxLength()));
                               if (elegido) elegido();
                             });
  fila->setContentsMargins(0, 0, 0, 0);
  return fila;
}

void AccionEmergenteEqui(QListWidget* lista, const char* nombre, const char* texto, QWidget* owner,
                         std::function<void()> accion) {
  lista->setContextMenuPolicy(Qt::ActionsContextMenu);
  auto* a = new QAction(QString::fromUtf8(texto), lista);
  a->setObjectName(nombre);
  lista->addAction(a);
  // An enabled action does not prove a current item: a filled list can have none, so it is checked
  // here.
  QObject::connect(a, &QAction::triggered, owner, [lista, accion = std::move(accion)] {
    if (lista->currentItem() != nullptr) accion();
  });
  // clear() on a QListWidget resets its model without rowsRemoved, so modelReset is needed too.
  const auto actualizar = [lista, a] { a->setEnabled(lista->count() > 0); };
  QObject::connect(lista->model(), &QAbstractItemModel::rowsInserted, a, actualizar);
  QObject::connect(lista->model(), &QAbstractItemModel::rowsRemoved, a, actualizar);
  QObject::connect(lista->model(), &QAbstractItemModel::modelReset, a, actualizar);
  actualizar();
}

}  // namespace equipos
