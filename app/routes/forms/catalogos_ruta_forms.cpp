/*
 * Opens one route catalogue as a list over its main table and tells the caller which row the user
 * ended on. The table's cursor carries the choice: its code is read before and after the list
 * runs.
 */
#include "app/routes/forms/catalogos_ruta_forms.h"

#include "app/catalogues/lista_catalogo.h"
#include "app/catalogues/ventanas_catalogos.h"
#include "app/lists/entorno_programa.h"
#include "app/routes/catalogos_ruta.h"
#include "app/routes/informe_servicios_ruta.h"
#include "app/shell/modulos_datos.h"
#include "app/shell/tabla_abierta.h"
#include "common/vista_previa_preparada.h"

namespace routes {

int AbrirCatalogoRuta(const calc::CalcContext& ctx, app::shell::TBasesDatos& bases, catalogos::TCatalogo catalogo,
                      QWidget* owner, int actual) {
  const catalogos::TDefinicionCatalogo& def = catalogos::Catalogo(catalogo);
  app::shell::TTablaAbierta tabla(bases.TablaPrincipal(def.tabla));
  if (actual > 0) tabla->Locate("CODIGO", actual);
  // Taken after the Locate, so that the jump to `actual` doesn't count as a move by the user.
  const int al_abrir = app::lists::CodigoActual(*tabla);
  {
    catalogos::TListaCatalogo lista(ctx, def, *tabla);
    lista.RefrescarTabla = [&bases](const std::string& nombre) {
      engine::TEngineTable& t = bases.TablaPrincipal(nombre);
      // A table that is closed or in the middle of an edit or insert is left as it is.
      if (t.Active() && t.State() == engine::TDataSetState::dsBrowse) t.Refresh();
    };
    if (catalogo == catalogos::TCatalogo::TipoGastoRuta) {
      engine::TEngineTable& t = *tabla;
      lista.CrearEditor = [&ctx, &t] { return std::make_unique<TEditorTipoGastoRuta>(ctx, t); };
    }
    if (catalogo == catalogos::TCatalogo::ServicioRuta) {
      engine::TEngineTable& t = *tabla;
      lista.ImprimirLista = [&ctx, &t] {
        common::MostrarVistaPreviaPreparada(InformeServiciosRuta(ctx, t), QStringLiteral("Rutas (Servicios)"));
      };
    }
    catalogos::AbrirListaCatalogo(lista, ctx.estado->RutaConfigIni(), owner);
  }
  // A deleted expense type took its lines and changed the sheets' totals.
  if (catalogo == catalogos::TCatalogo::TipoGastoRuta) {
    app::lists::RefrescarTablasEscritas(bases, {"GastosRuta", "HojasRuta"});
  }
  const int al_cerrar = app::lists::CodigoActual(*tabla);
  // Opened on code 4 and closed on 9 gives 9; closed on 4 again gives 0, even if the user moved
  // about in between.
  return al_cerrar != al_abrir ? al_cerrar : 0;
}

}  // namespace routes
