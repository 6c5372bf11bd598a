// The warehouse windows other modules open through the module registry
// (app/shell/registro_modulos.h), each name with its opener's signature,
// and the warehouse page's screens other modules add to it; the
// warehouse's registration (forms/registro_almacen.h) registers its own.
#pragma once

#include "app/catalogues/catalogos.h"

#include "app/calc/calc_context.h"
#include "app/shell/registro_modulos.h"
#include "app/warehouse/filtro_stock.h"

class QWidget;

namespace common {
class tFormBase;
}

namespace warehouse {

// The article picker: the CODIGO chosen, 0 when cancelled.
inline constexpr const char* kFormArtiRep = "TFormArtiRep";
using TFormArtiRepFirma = int(const calc::CalcContext& ctx, const TFiltroStock& filtro, QWidget* owner);
inline int ElegirArticuloRep(const calc::CalcContext& ctx, const TFiltroStock& filtro, QWidget* owner) {
  return app::shell::Registro().AbrirVentana<TFormArtiRepFirma>(kFormArtiRep)(ctx, filtro, owner);
}

// The article editor in add mode (other modules' "Base de datos de
// Artículos" buttons): the CODIGO saved, 0 when none.
inline constexpr const char* kFormEdStockRepu = "TFormEdStockRepu";
using TFormEdStockRepuFirma = int(const calc::CalcContext& ctx, QWidget* owner);

// A catalogue list opened from an editor's "..." button (parented to the
// main window while the program's windows exist): the row chosen, 0 when
// none.
inline constexpr const char* kCatalogoDesdeEditor = "CatalogoDesdeEditor";
using TCatalogoDesdeEditorFirma = int(const calc::CalcContext& ctx, catalogos::TCatalogo catalogo, QWidget* owner);
inline int AbrirCatalogoDesdeEditor(const calc::CalcContext& ctx, catalogos::TCatalogo catalogo, QWidget* owner) {
  return app::shell::Registro().AbrirVentana<TCatalogoDesdeEditorFirma>(kCatalogoDesdeEditor)(ctx, catalogo, owner);
}

// The warehouse page's screens: sub-pages of "TFormAlmacenRepu" named after
// their tab sheets ("TsPedidosRep", "TsDevolucionesRep", "TsOtrasDevoRep",
// "TsFacturas"...); the maker creates the screen embedded in `hoja`, or
// null.
inline constexpr const char* kPaginaAlmacen = "TFormAlmacenRepu";
using TPantallaAlmacenFirma = common::tFormBase*(const calc::CalcContext& ctx, QWidget* hoja);

}  // namespace warehouse
