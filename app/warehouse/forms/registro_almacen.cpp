/*
 * Registers with the program what the warehouse module offers: its page, the minimum-stock
 * warning, and the windows that other modules open by key. The registrations are callbacks, so
 * pages and windows are made only when asked for, with a context taken from the program or given
 * by the caller. A start-up step also installs the function behind the editors' catalogue buttons,
 * and returns another that removes it at the end.
 */
#include "app/warehouse/forms/registro_almacen.h"

#include <QPointer>
#include <memory>

#include "app/catalogues/ventanas_catalogos.h"
#include "app/lists/entorno_programa.h"
#include "app/shell/modulos_principal.h"
#include "app/shell/programa.h"
#include "app/shell/registro_modulos.h"
#include "app/warehouse/forms/abrir_almacen.h"
#include "app/warehouse/forms/catalogos_almacen.h"
#include "app/warehouse/forms/columnas_almacen.h"
#include "app/warehouse/forms/form_arti_rep.h"
#include "app/warehouse/forms/form_ed_stock_repu.h"
#include "app/warehouse/ventanas_almacen.h"
#include "common/excepciones.h"

namespace warehouse {
namespace {

using app::shell::TEntornoModulos;

// The warehouse page: created once in its tab sheet, shown again later.
class TPaginaModuloAlmacen : public app::shell::IPaginaModulo {
 public:
  explicit TPaginaModuloAlmacen(const TEntornoModulos& entorno) : ctx_(app::lists::ContextoPrograma(entorno.Programa)) {}
  void Mostrar(QWidget* hoja) override { MostrarPaginaAlmacen(pagina_, hoja, ctx_); }
  std::vector<app::shell::TGridAbierto> Grids() const override { return GridsAbiertosAlmacen(pagina_); }

 private:
  calc::CalcContext ctx_;
  // A QPointer turns null by itself when the page widget is destroyed, for instance along with its
  // tab sheet, so it does not dangle.
  QPointer<TFormAlmacenRepu> pagina_;
};

}  // namespace

void RegistrarAlmacen(app::shell::TRegistroModulos& registro) {
  // When Modulo answers false, none of the registrations below is made.
  if (!registro.Modulo("warehouse")) return;
  registro.Pagina(app::shell::modulo::kAlmacen,
                  [](const TEntornoModulos& e) { return std::make_unique<TPaginaModuloAlmacen>(e); });
  registro.Aviso(app::shell::TAccionAviso::StockMinRepu, [](const TEntornoModulos& e) {
    MostrarStockMinimo(app::lists::ContextoPrograma(e.Programa), e.Principal, e.RefrescarAvisos);
    return true;
  });
  registro.Ventana<TFormArtiRepFirma>(kFormArtiRep,
                                      [](const calc::CalcContext& ctx, const TFiltroStock& filtro, QWidget* owner) {
                                        return ElegirArticuloAlmacen(ctx, filtro, owner);
                                      });
  registro.Ventana<TCatalogoDesdeEditorFirma>(
      kCatalogoDesdeEditor, [](const calc::CalcContext& ctx, catalogos::TCatalogo catalogo, QWidget* owner) {
        // Callers get only the elegido part of the result.
        return AbrirCatalogoAlmacen(ctx, catalogo, owner).elegido;
      });
  registro.Ventana<TFormEdStockRepuFirma>(kFormEdStockRepu, [](const calc::CalcContext& ctx, QWidget* owner) {
    return MostrarEditorArticulo(ctx, TModoEdicion::Anadir, 0, owner);
  });
  // The editors' catalogue buttons open the catalogue lists, parented to the
  // main window, while the program's windows exist.
  registro.Inicio([](const TEntornoModulos& e) -> std::function<void()> {
    // The context is copied into the hook, but bases and principal below are a reference and a
    // plain pointer: they must exist for as long as the hook is installed.
    const calc::CalcContext ctx = app::lists::ContextoPrograma(e.Programa);
    app::shell::TBasesDatos& bases = e.Programa.Bases;
    QWidget* principal = e.Principal;
    // The widget the editor passes is ignored in favour of the main window.
    FijarAbrirCatalogoAlmacen([ctx, &bases, principal](catalogos::TCatalogo lista, QWidget*, int actual) {
      // Remains 0 if opening the catalogue fails with an exception before giving a result.
      int elegido = 0;
      common::EjecutarProtegido([&] {
        // The window is looked up at each call, not at start-up, so the module providing it may be
        // registered later than this one.
        elegido = app::shell::Registro().AbrirVentana<catalogos::TAbrirCatalogoFirma>(catalogos::kAbrirCatalogo)(
            ctx, bases, lista, principal, actual);
        return true;
      });
      return elegido;
    });
    // Run at the end: an empty function replaces the hook, which would otherwise keep referring to
    // the program's databases and main window.
    return [] { FijarAbrirCatalogoAlmacen({}); };
  });
}

}  // namespace warehouse
