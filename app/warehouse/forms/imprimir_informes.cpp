/*
 * Stages the selected rows of a warehouse report, builds the report over them and hands it to
 * `mostrar`. The stock, entry, issue and returns functions share one path, the template Imprimir,
 * and give it their own filling and building steps as lambdas. The other returns skip the staging
 * and read a sorted query directly. Report and rows are locals on both paths, so `mostrar` must
 * have finished with the report by the time it returns.
 */
#include "app/calc/tipos_importe.h"
#include "app/warehouse/forms/imprimir_informes.h"

#include "app/calc/calc_datos.h"
#include "app/warehouse/forms/informe_agrupado.h"
#include "app/warehouse/forms/informe_stock_rep.h"
#include "app/warehouse/informe_devoluciones.h"
#include "common/mensajes.h"
#include "platform/binding/dataset_rows.h"

namespace warehouse {
namespace {

// Empties the local table on the way in and on the way out.
class TListaTemporal {
 public:
  // If this first EmptyTable throws, the object was never completed: its destructor does not run
  // and the error goes straight to the caller.
  TListaTemporal(const calc::CalcContext& ctx, const char* tabla) : tabla_(ctx, calc::TBase::Local, tabla) {
    tabla_->EmptyTable();
  }
  ~TListaTemporal() {
    // An exception leaving a destructor would end the program, so a failed emptying is dropped
    // here. Rows left behind go when the next list over the same table is constructed.
    try {
      tabla_->EmptyTable();
    } catch (...) {
    }
  }
  // A copy would empty the table once more on its own destruction, perhaps while a report still
  // reads it.
  TListaTemporal(const TListaTemporal&) = delete;
  TListaTemporal& operator=(const TListaTemporal&) = delete;
  calc::TTabla& Tabla() { return tabla_; }

 private:
  calc::TTabla tabla_;
};

bool SinDatos(int filas) {
  if (filas > 0) return false;
  common::MostrarMensaje("Atención", "No hay datos para listar", common::TipoMensaje::Atencion);
  return true;
}

// Stages the rows (`llenar` gives their count), orders them by `indice`
// and shows the report `construir` builds over them.
template <class TConstruir>
bool Imprimir(const calc::CalcContext& ctx, const char* tabla, const std::function<int(app::lists::TProgreso&)>& llenar,
              const QString& indice, const TConstruir& construir) {
  // Declared before the row source, so destroyed after it: the table is emptied once nothing reads
  // it, on the early return and on an exception as well.
  TListaTemporal lista(ctx, tabla);
  app::lists::TProgreso progreso;
  if (SinDatos(llenar(progreso))) return false;
  // The index is set after the filling and before First, so reading starts at the first row in
  // report order. The grouped layouts rely on that order to keep the rows of a group together.
  lista.Tabla()->SetIndexName(indice.toStdString());
  lista.Tabla()->First();
  platform::binding::TDataSetRows filas(lista.Tabla().t());
  construir(filas);
  return true;
}

}  // namespace

bool ImprimirInformeStock(const calc::CalcContext& ctx, const TCriteriosStock& criterios, TTodosStock todos,
                          const TMostrarInforme& mostrar) {
  const TInformeStock eleccion = ElegirInformeStock(criterios, todos, ctx.Config().Familia_Repu);
  return Imprimir(
      ctx, "ListaStockRep", [&](app::lists::TProgreso& p) { return LlenarListaStock(ctx, criterios, p); },
      eleccion.indice, [&](platform::report::RowSource& filas) {
        // The page header is passed as a callable that holds ctx by reference and is evaluated
        // when the report asks for it.
        TInformeStockRep informe(eleccion, filas, calc::TTasas(ctx), [&ctx] { return CabeceraInforme(ctx); });
        mostrar(informe.Informe());
      });
}

bool ImprimirInformeEntradas(const calc::CalcContext& ctx, const TCriteriosEntradas& criterios, TTodosEntradas todos,
                             const TMostrarInforme& mostrar) {
  const TInformeEntradas eleccion = ElegirInformeEntradas(criterios, todos);
  return Imprimir(
      ctx, "ListaEntraRep", [&](app::lists::TProgreso& p) { return LlenarListaEntradas(ctx, criterios, p); },
      eleccion.indice, [&](platform::report::RowSource& filas) {
        TInformeEntradasRep informe(eleccion, filas, [&ctx] { return CabeceraInforme(ctx); });
        mostrar(informe.Informe());
      });
}

bool ImprimirInformeSalidas(const calc::CalcContext& ctx, const TFiltroSalidas& seleccion, TOrdenSalidas orden,
                            const TMostrarInforme& mostrar) {
  const TInformeSalidas eleccion = ElegirInformeSalidas(orden);
  return Imprimir(
      ctx, "ListaSalidaRep", [&](app::lists::TProgreso& p) { return LlenarListaSalidas(ctx, seleccion, p); },
      eleccion.indice, [&](platform::report::RowSource& filas) {
        TInformeSalidasRep informe(eleccion, filas, [&ctx] { return CabeceraInforme(ctx); });
        mostrar(informe.Informe());
      });
}

bool ImprimirInformeDevoluciones(const calc::CalcContext& ctx, const char* tabla, const std::string& condicion,
                                 const TMostrarInforme& mostrar) {
  // Compared as text, not as pointers. A name other than the history's takes the plain returns'
  // title and date caption; both cases use the same staging table and index.
  const bool historia = std::string(tabla) == "HistoDevoRep";
  return Imprimir(
      ctx, "ListaHistoDevoRep",
      [&](app::lists::TProgreso& p) { return LlenarListaDevoluciones(ctx, tabla, condicion, p); }, "Orden_Albaran",
      [&](platform::report::RowSource& filas) {
        TInformeAgrupado informe(QString::fromUtf8(historia ? kTituloHistoDevoluciones : kTituloDevoluciones),
                                 DisposicionDevoluciones(historia ? "FECHA DEV." : "FECHA"), filas,
                                 [&ctx] { return CabeceraInforme(ctx); });
        mostrar(informe.Informe());
      });
}

// `condicion` is appended directly to the table name, so it must be empty or begin with its own
// space.
bool ImprimirInformeOtrasDevo(const calc::CalcContext& ctx, const char* tabla, const std::string& condicion,
                              const TMostrarInforme& mostrar) {
  // Read only: the report runs over the selection itself, in delivery-note order.
  calc::TConsulta q(ctx, calc::TBase::Principal,
                    {"Select * Into Memory DbOtrasDevo", std::string("from ") + tabla + condicion, "Order By Albaran"});
  engine::TEngineQuery& r = q.Abrir();
  // The number of rows is not needed, only whether there are some, so emptiness is turned into 0
  // or 1 for the shared check.
  if (SinDatos(r.IsEmpty() ? 0 : 1)) return false;
  r.First();
  platform::binding::TDataSetRows filas(r);
  TInformeAgrupado informe("Otras Devoluciones de Repuestos", DisposicionDevoluciones("FECHA", "PROVEEDOR"), filas,
                           [&ctx] { return CabeceraInforme(ctx); });
  mostrar(informe.Informe());
  return true;
}

}  // namespace warehouse
