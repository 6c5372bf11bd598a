#include "app/warehouse/forms/imprimir_informes.h"

#include "app/calc/calc_datos.h"
#include "app/warehouse/forms/informe_agrupado.h"
#include "app/warehouse/forms/informe_stock_rep.h"
#include "common/mensajes.h"
#include "platform/binding/dataset_rows.h"

namespace warehouse {
namespace {

// Empties the local table on the way in and on the way out.
class TListaTemporal {
 public:
  TListaTemporal(const calc::CalcContext& ctx, const char* tabla) : tabla_(ctx, calc::TBase::Local, tabla) {
    tabla_->EmptyTable();
  }
  ~TListaTemporal() {
    try {
      tabla_->EmptyTable();
    } catch (...) {
    }
  }
  TListaTemporal(const TListaTemporal&) = delete;
  TListaTemporal& operator=(const TListaTemporal&) = delete;
  calc::TTabla& Tabla() { return tabla_; }

 private:
  calc::TTabla tabla_;
};

platform::report::StandardPageData Cabecera(const calc::CalcContext& ctx) {
  platform::report::StandardPageData d;
  d.holder = ctx.Config().Titular;
  d.user = ctx.Config().Usuario;
  return d;
}

bool SinDatos(int filas) {
  if (filas > 0) return false;
  common::MostrarMensaje("Atención", "No hay datos para listar", common::TipoMensaje::Atencion);
  return true;
}

}  // namespace

bool ImprimirInformeStock(const calc::CalcContext& ctx, const TCriteriosStock& criterios, TTodosStock todos,
                          const TMostrarInforme& mostrar) {
  TListaTemporal lista(ctx, "ListaStockRep");
  app::lists::TProgreso progreso;
  if (SinDatos(LlenarListaStock(ctx, criterios, progreso))) return false;
  const TInformeStock eleccion = ElegirInformeStock(criterios, todos, ctx.Config().Familia_Repu);
  lista.Tabla()->SetIndexName(eleccion.indice.toStdString());
  lista.Tabla()->First();
  platform::binding::TDataSetRows filas(lista.Tabla().t());
  TInformeStockRep informe(eleccion, filas, LeerTasas(ctx), [&ctx] { return Cabecera(ctx); });
  mostrar(informe.Informe());
  return true;
}

bool ImprimirInformeEntradas(const calc::CalcContext& ctx, const TCriteriosEntradas& criterios, TTodosEntradas todos,
                             const TMostrarInforme& mostrar) {
  TListaTemporal lista(ctx, "ListaEntraRep");
  app::lists::TProgreso progreso;
  if (SinDatos(LlenarListaEntradas(ctx, criterios, progreso))) return false;
  const TInformeEntradas eleccion = ElegirInformeEntradas(criterios, todos);
  lista.Tabla()->SetIndexName(eleccion.indice.toStdString());
  lista.Tabla()->First();
  platform::binding::TDataSetRows filas(lista.Tabla().t());
  TInformeEntradasRep informe(eleccion, filas, [&ctx] { return Cabecera(ctx); });
  mostrar(informe.Informe());
  return true;
}

bool ImprimirInformeSalidas(const calc::CalcContext& ctx, const TFiltroSalidas& seleccion, TOrdenSalidas orden,
                            const TMostrarInforme& mostrar) {
  TListaTemporal lista(ctx, "ListaSalidaRep");
  app::lists::TProgreso progreso;
  if (SinDatos(LlenarListaSalidas(ctx, seleccion, progreso))) return false;
  const TInformeSalidas eleccion = ElegirInformeSalidas(orden);
  lista.Tabla()->SetIndexName(eleccion.indice.toStdString());
  lista.Tabla()->First();
  platform::binding::TDataSetRows filas(lista.Tabla().t());
  TInformeSalidasRep informe(eleccion, filas, [&ctx] { return Cabecera(ctx); });
  mostrar(informe.Informe());
  return true;
}

}  // namespace warehouse
