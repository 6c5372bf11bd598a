/*
 * Opens catalogue windows through one installed function and builds the buttons that do so beside
 * the editors' lists. A click goes to AbrirCatalogoAlmacen, which prepares the shared program
 * state, runs the window and reports how it closed; the button then hands that result to the
 * editor. The opener has to be installed before a click can show anything.
 */
#include "app/warehouse/forms/catalogos_almacen.h"

#include "app/kit/forms/barra.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QToolButton>

#include "app/shell/estado_programa.h"

namespace warehouse {
namespace {

// A static inside a function is built on first use, so installing the opener does not depend on
// the order in which globals are initialised.
TAbrirCatalogoAlmacen& Abridor() {
  static TAbrirCatalogoAlmacen abrir;
  return abrir;
}

QLayout* ListaDeTasas(const calc::CalcContext& ctx, QComboBox* lista, const char* nombre, bool impuestos,
                      QWidget* owner, const TTasasEditor& editor) {
  // The lambda runs on later clicks: ctx and editor are copied into it, but lista and owner are
  // plain pointers that must still be alive then.
  return kit::ListaConBoton(lista, nombre, owner, [ctx, lista, impuestos, owner, editor] {
    // A reference to the editor's own rate, so a change made to it is already in place when
    // despues fills the lists again.
    int& tipo = editor.tipo(impuestos);
    const TCierreCatalogo cierre = AbrirCatalogoAlmacen(
        ctx, impuestos ? catalogos::TCatalogo::Impuestos : catalogos::TCatalogo::Descuentos, owner, tipo);
    const bool cambiado = TasaDeCatalogo(ctx, editor.modo(), impuestos, cierre, tipo);
    if (editor.despues) editor.despues();
    if (cambiado) lista->setFocus();
  });
}

}  // namespace

void FijarAbrirCatalogoAlmacen(TAbrirCatalogoAlmacen abrir) { Abridor() = std::move(abrir); }

TCierreCatalogo AbrirCatalogoAlmacen(const calc::CalcContext& ctx, catalogos::TCatalogo catalogo, QWidget* owner,
                                     int actual) {
  TCierreCatalogo cierre;
  if (!Abridor()) return cierre;
  app::shell::TEstadoPrograma& estado = *ctx.estado;
  // Restores in its destructor, so the earlier TipoAnterior comes back also when the opener
  // throws.
  struct TRestaurarTipo {
    app::shell::TEstadoPrograma& estado;
    double tipo;
    ~TRestaurarTipo() { estado.TipoAnterior = tipo; }
  } restaurar{estado, estado.TipoAnterior};
  const app::shell::TModoTablaAuxiliar auxiliar(estado);
  estado.TipoAnterior = kSinTipoAnterior;
  cierre.elegido = Abridor()(catalogo, owner, actual);
  // Has to be read here, before restaurar puts the earlier value back on return.
  cierre.tipo_anterior = estado.TipoAnterior;
  return cierre;
}

QLayout* ListaConCatalogo(const calc::CalcContext& ctx, QComboBox* junto, const char* nombre,
                          catalogos::TCatalogo catalogo, QWidget* owner, std::function<void(int elegido)> despues) {
  return kit::ListaConBoton(junto, nombre, owner, [ctx, catalogo, owner, despues = std::move(despues)] {
    const TCierreCatalogo cierre = AbrirCatalogoAlmacen(ctx, catalogo, owner);
    if (despues) despues(cierre.elegido);
  });
}

TCifrasImportes AnadirCifrasConCatalogos(const calc::CalcContext& ctx, QWidget* padre, QFormLayout& filas,
                                         QComboBox* descuento, const char* boton_descuento,
                                         QComboBox* impuestos, const char* boton_impuesto, QWidget* owner,
                                         TTasasEditor editor) {
  return AnadirCifrasImportes(padre, filas, descuento, impuestos,
                              ListaDeTasas(ctx, descuento, boton_descuento, false, owner, editor),
                              ListaDeTasas(ctx, impuestos, boton_impuesto, true, owner, editor));
}

}  // namespace warehouse
