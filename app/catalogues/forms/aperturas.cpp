/*
 * Opens the catalogue, personnel and notice windows over tables owned by the `bases` object and
 * reports back to the caller. For the first two, a TTablaAbierta is built before the list
 * controller and the window, so the table outlasts both. The controllers also get a callback that
 * refreshes other tables by name. Results come back after the modal window closes: a CODIGO from
 * the catalogue, and the shared flag DialogoAceptado from the personnel list.
 */
#include "app/catalogues/forms/aperturas.h"

#include <utility>

#include "app/catalogues/forms/form_avisos_personal.h"
#include "app/catalogues/forms/form_catalogo.h"
#include "app/catalogues/forms/form_conductores.h"
#include "app/catalogues/lista_personal.h"
#include "app/catalogues/lista_catalogo.h"
#include "app/shell/modulos_datos.h"
#include "app/shell/tabla_abierta.h"

namespace catalogos::forms {

namespace {

// A data-module table refreshed when it is open and browsing.
TRefrescarTabla RefrescarEn(app::shell::TBasesDatos& bases) {
  // The lambda keeps a reference to `bases`, so it must not outlive it. A table in an edit or
  // insert state is skipped, which leaves a pending record undisturbed.
  return [&bases](const std::string& nombre) {
    engine::TEngineTable& t = bases.TablaPrincipal(nombre);
    if (t.Active() && t.State() == engine::TDataSetState::dsBrowse) t.Refresh();
  };
}

}  // namespace

int AbrirCatalogo(const calc::CalcContext& ctx, app::shell::TBasesDatos& bases, TCatalogo catalogo,
                  QWidget* owner, int actual) {
  const TDefinicionCatalogo& def = Catalogo(catalogo);
  app::shell::TTablaAbierta tabla(bases.TablaPrincipal(def.tabla));
  if (actual > 0) tabla->Locate("CODIGO", actual);
  // Read after Locate, so the comparison starts from the row really reached. With `actual` 7
  // present, closing on 7 returns 0 and closing on 9 returns 9.
  const int al_abrir = CodigoActual(*tabla);
  {
    TListaCatalogo lista(ctx, def, *tabla);
    lista.RefrescarTabla = RefrescarEn(bases);
    TFormCatalogo ventana(lista, ctx.estado->RutaConfigIni(), owner);
    ventana.ShowModal();
  }
  const int al_cerrar = CodigoActual(*tabla);
  return al_cerrar != al_abrir ? al_cerrar : 0;
}

bool AbrirPersonal(const calc::CalcContext& ctx, app::shell::TBasesDatos& bases, QWidget* owner,
                   std::function<void()> refrescar_avisos) {
  // Cleared first, because the flag lives in the shared program state and an earlier dialog's true
  // would otherwise be returned here.
  ctx.estado->DialogoAceptado = false;
  app::shell::TTablaAbierta tabla(bases.TablaPrincipal("Conductores"));
  TListaPersonal lista(ctx, *tabla);
  lista.RefrescarTabla = RefrescarEn(bases);
  lista.RefrescarAvisos = std::move(refrescar_avisos);
  TFormConductores ventana(lista, owner);
  ventana.ShowModal();
  return ctx.estado->DialogoAceptado;
}

void AbrirAvisosPersonal(const calc::CalcContext& ctx, app::shell::TBasesDatos& bases, TDocumentoPersonal documento,
                         QWidget* owner) {
  engine::TEngineTable& tabla = bases.TablaPrincipal(DefinicionAviso(documento).tabla);
  // AbrirAvisos builds the list controller and hands it to this callback, which only supplies the
  // window.
  AbrirAvisos(ctx, documento, tabla, [owner](TListaAvisos& lista) {
    TFormCaducaAvisos ventana(lista, owner);
    ventana.ShowModal();
  });
}

std::vector<std::pair<TDocumentoPersonal, QString>> AccionesAvisosPersonal() {
  std::vector<std::pair<TDocumentoPersonal, QString>> acciones;
  for (TDocumentoPersonal d : calc::DocumentosPersonal()) acciones.emplace_back(d, DefinicionAviso(d).accion);
  return acciones;
}

}  // namespace catalogos::forms
