/*
 * Fills the shell's module registry so that catalogue lists, driver notices, the personnel action
 * and several dialogs can be reached by key, without their callers naming the form classes.
 * Registering opens nothing; a window appears only when a stored function is called. The
 * catalogue, notice and personnel handlers get the program, its bases and the owner window from
 * the environment passed at that moment, and build a fresh calculation context from it. The window
 * entries take what they need straight from their caller's arguments.
 */
#include "app/catalogues/forms/registro_catalogos.h"

#include <utility>

#include "app/calc/caducidad_controles.h"
#include "app/catalogues/forms/aperturas.h"
#include "app/catalogues/forms/form_catalogo.h"
#include "app/catalogues/forms/form_ed_catalogo.h"
#include "app/catalogues/forms/form_filtros_personal.h"
#include "app/catalogues/ventanas_catalogos.h"
#include "app/lists/entorno_programa.h"
#include "app/shell/programa.h"
#include "app/shell/registro_modulos.h"

namespace catalogos::forms {

using app::shell::TEntornoModulos;

void RegistrarCatalogos(app::shell::TRegistroModulos& registro) {
  // Nothing below is registered when the registry answers false for this module, so its actions
  // and windows have no handler from here.
  if (!registro.Modulo("catalogues")) return;
  using A = app::shell::TCatalogo;
  const std::pair<A, TCatalogo> listas[] = {
      {A::Cargos, TCatalogo::Cargos},           {A::Descuentos, TCatalogo::Descuentos},
      {A::Impuestos, TCatalogo::Impuestos},     {A::GruposRepu, TCatalogo::GruposRepu},
      {A::Proveedores, TCatalogo::Proveedores}, {A::Talleres, TCatalogo::Talleres},
      {A::Empresas, TCatalogo::Empresas},       {A::EquiposEpi, TCatalogo::EquiposEpi},
      {A::Combustibles, TCatalogo::TiposCombustible},
      {A::FormasPagoCombus, TCatalogo::FormasPagoCombus}, {A::DepositosCombus, TCatalogo::DepositosCombus},
      {A::SurtidoresCombus, TCatalogo::SurtidoresCombus},
  };
  // Each handler copies `lista`, because the array is a local that is gone by the time an action
  // runs. The pairs are needed because the two enums do not share all their names: A::Combustibles
  // opens TCatalogo::TiposCombustible.
  for (const auto& [accion, lista] : listas)
    registro.Catalogo(accion, [lista](const TEntornoModulos& e) {
      AbrirCatalogo(app::lists::ContextoPrograma(e.Programa), e.Programa.Bases, lista, e.Principal);
      return true;
    });

  using V = app::shell::TAccionAviso;
  using D = calc::TDocumentoPersonal;
  const std::pair<V, D> avisos[] = {
      {V::CaducaPerConducir, D::PermisoConducir}, {V::CaducaTarConductor, D::TarjetaTacografo},
      {V::CaducaDesTar, D::DescargaTarjeta},      {V::CaducaPuntosCon, D::PuntosCarne},
      {V::CaducaCap, D::Cap},                     {V::CaducaContrato, D::Contrato},
      {V::CaducaAdr, D::Adr},
  };
  for (const auto& [aviso, documento] : avisos)
    registro.Aviso(aviso, [documento](const TEntornoModulos& e) {
      // The document was copied into the handler at registration, so V::CaducaCap opens the notice
      // list for D::Cap however late it is called.
      AbrirAvisosPersonal(app::lists::ContextoPrograma(e.Programa), e.Programa.Bases, documento, e.Principal);
      return true;
    });

  // After an accepted person the protective-equipment notices are computed
  // again (the main window then checks its notices).
  registro.Accion("AccionPersonal", [](const TEntornoModulos& e) {
    const calc::CalcContext ctx = app::lists::ContextoPrograma(e.Programa);
    if (AbrirPersonal(ctx, e.Programa.Bases, e.Principal, e.RefrescarAvisos)) {
      // CaducidadEpi is evaluated as an argument, so the calculation has finished before
      // RefrescarTablasEscritas receives its result.
      app::lists::RefrescarTablasEscritas(e.Programa.Bases, calc::CaducidadEpi(ctx, 0, false));
      // The callback may be unset, hence the test; it comes last so that it runs after the
      // recalculation.
      if (e.RefrescarAvisos) e.RefrescarAvisos();
    }
    return true;
  });

  registro.Ventana<TAbrirCatalogoFirma>(
      kAbrirCatalogo, [](const calc::CalcContext& ctx, app::shell::TBasesDatos& bases, TCatalogo catalogo,
                         QWidget* owner, int actual) { return AbrirCatalogo(ctx, bases, catalogo, owner, actual); });
  registro.Ventana<TFormEdCatalogoFirma>(
      kFormEdCatalogo, [](TEditorCatalogo& editor, QWidget* owner, const std::function<void(QWidget&)>& preparar) {
        TFormEdCatalogo ventana(editor, owner);
        // `preparar` gets the finished window before it is shown, since ShowModal does not return
        // until the dialog is over.
        if (preparar) preparar(ventana);
        return ventana.ShowModal();
      });
  registro.Ventana<TFormCatalogoFirma>(kFormCatalogo, [](TListaCatalogo& lista, const QString& ini, QWidget* owner) {
    TFormCatalogo ventana(lista, ini, owner);
    return ventana.ShowModal();
  });
  registro.Ventana<TFormConductoresFirma>(kFormConductores, AbrirPersonal);
  registro.Ventana<TFormFiltroConductoresFirma>(kFormFiltroConductores,
                                                [](TFiltroConductores& filtro, QWidget* owner) {
                                                  TFormFiltroConductores ventana(filtro, owner);
                                                  return ventana.ShowModal();
                                                });
}

}  // namespace catalogos::forms
