/*
 * Turns the criteria of the tank deliveries and issues lists into SQL conditions, and uses them to
 * sum, count and delete rows. Criteria go between Config.ini and their struct through one key
 * table per list, then through FiltroEntradas or FiltroSalidas into WhereDe, which supplies the
 * last line of the statement. Totals, counts and the delete-all build that line the same way, so
 * equal criteria give them the same condition. Nothing is cached here: the caller holds the
 * criteria, and each call queries the database again.
 */
#include "app/fuel/listas_combus.h"

#include <string>

#include "app/calc/calc_datos.h"
#include "app/lists/filtros_combustible.h"
#include "app/warehouse/filtros_listas.h"
#include "common/controles_fecha.h"
#include "common/mensajes.h"

namespace fuel {
namespace {

// "<Where filter>" for a query, empty without one.
std::string WhereDe(const QString& filtro) {
  // An empty filter must not leave a bare "Where" in the statement. The statement then covers the
  // whole table, and that includes the delete in EliminarTodasSalidas.
  return filtro.isEmpty() ? std::string() : "Where " + calc::Ansi(filtro);
}

// The result points at the members of `c`, so it must not outlive that struct. Reading and saving
// both use this table, which keeps their key names in step.
warehouse::TClavesFiltro ClavesEntrada(TCriteriosEntradaCombus& c, const char* seccion) {
  return {QLatin1String(seccion),
          {{"Deposito", &c.deposito}, {"Proveedor", &c.proveedor}},
          {},
          {{"FechaDel", &c.desde}, {"FechaAl", &c.hasta}}};
}

// A new criterion for issues needs its key here, its test in HayFiltro and its argument in
// FiltroSalidas; without the key it would be neither saved nor read back.
warehouse::TClavesFiltro ClavesSalida(TCriteriosSalidaCombus& c, const char* seccion) {
  return {QLatin1String(seccion),
          {{"Deposito", &c.deposito},
           {"TipoVehi", &c.tipo_vehi},
           {"MatriVehi", &c.vehiculo},
           {"TipoEqui", &c.tipo_equi},
           {"MatriEqui", &c.equipo}},
          {},
          {{"FechaDel", &c.desde}, {"FechaAl", &c.hasta}}};
}

}  // namespace

// Code 0 and an invalid QDate, the defaults of the struct, mean "no criterion". One end of the
// date range is enough to count as a filter.
bool HayFiltro(const TCriteriosEntradaCombus& c) {
  return c.deposito > 0 || c.proveedor > 0 || c.desde.isValid() || c.hasta.isValid();
}

bool HayFiltro(const TCriteriosSalidaCombus& c) {
  return c.deposito > 0 || c.tipo_vehi > 0 || c.vehiculo > 0 || c.tipo_equi > 0 || c.equipo > 0 ||
         c.desde.isValid() || c.hasta.isValid();
}

TCriteriosEntradaCombus LeerCriteriosEntrada(const QString& config_ini, const char* seccion) {
  return warehouse::LeerFiltroClaves(config_ini, seccion, ClavesEntrada);
}

void GuardarCriteriosEntrada(const QString& config_ini, const TCriteriosEntradaCombus& c, const char* seccion) {
  warehouse::GuardarFiltroClaves(config_ini, seccion, c, ClavesEntrada);
}

TCriteriosSalidaCombus LeerCriteriosSalida(const QString& config_ini, const char* seccion) {
  return warehouse::LeerFiltroClaves(config_ini, seccion, ClavesSalida);
}

void GuardarCriteriosSalida(const QString& config_ini, const TCriteriosSalidaCombus& c, const char* seccion) {
  warehouse::GuardarFiltroClaves(config_ini, seccion, c, ClavesSalida);
}

QString FiltroEntradas(const TCriteriosEntradaCombus& c, bool por_cantidad) {
  return app::lists::FiltroEntradaCombus(c.deposito, c.proveedor, c.desde, c.hasta, por_cantidad);
}

QString FiltroSalidas(const TCriteriosSalidaCombus& c) {
  return app::lists::FiltroSalidaCombus(c.deposito, c.tipo_vehi, c.vehiculo, c.tipo_equi, c.equipo, c.desde,
                                        c.hasta);
}

TTotalesCombus TotalesEntradas(const calc::CalcContext& ctx, const TCriteriosEntradaCombus& c,
                               bool por_cantidad) {
  calc::TConsulta q(ctx, calc::TBase::Principal,
                    {"Select SUM(Cantidad) as TotCantidad, SUM(Total) as TotImporte, "
                     "SUM(Importe_Moneda) as TotImporteMoneda",
                     "Into Memory BdTabla", "from EntraCombus"});
  q.Linea(WhereDe(FiltroEntradas(c, por_cantidad)));
  q.Abrir();
  TTotalesCombus t;
  if (por_cantidad) {
    // Each sum is tested for null by itself, since one column can have a total while another has
    // none. A null leaves its label empty, whereas a real sum of zero is still shown.
    if (!q.Campo("TotCantidad").IsNull()) {
      t.cantidad = "Total Cantidad: " + common::FormatearImporte(calc::Numero(q.Campo("TotCantidad")));
    }
    if (!q.Campo("TotImporte").IsNull()) {
      t.importe = "Total Importe: " + common::FormatearImporte(calc::Numero(q.Campo("TotImporte"))) + "  ";
    }
  } else if (!q.Campo("TotImporteMoneda").IsNull()) {
    t.importe =
        "Total Importe: " + common::FormatearImporte(calc::Numero(q.Campo("TotImporteMoneda"))) + "  ";
  }
  return t;
}

TTotalesCombus TotalesSalidas(const calc::CalcContext& ctx, const TCriteriosSalidaCombus& c) {
  // The amount is summed row by row, not as total litres times one price: 100 litres at 1.30 and
  // 50 at 1.40 give 130 + 70 = 200.
  calc::TConsulta q(ctx, calc::TBase::Principal,
                    {"Select SUM(Cantidad) as TotCantidad, SUM(Precio * Cantidad) as Total",
                     "Into Memory BdTabla", "from SaleCombus"});
  q.Linea(WhereDe(FiltroSalidas(c)));
  q.Abrir();
  TTotalesCombus t;
  if (!q.Campo("TotCantidad").IsNull()) {
    t.cantidad = "Total Cantidad: " + common::FormatearImporte(calc::Numero(q.Campo("TotCantidad")));
  }
  if (!q.Campo("Total").IsNull()) {
    t.importe = "Total Importe: " + common::FormatearImporte(calc::Numero(q.Campo("Total")));
  }
  return t;
}

// Opens the selected rows with just their code and takes the record count, so the cost grows with
// the number of rows. `por_cantidad` must match the mode of the list shown, because it takes part
// in the filter.
int ContarEntradas(const calc::CalcContext& ctx, const TCriteriosEntradaCombus& c, bool por_cantidad) {
  calc::TConsulta q(ctx, calc::TBase::Principal, {"Select Codigo Into Memory BdTabla from EntraCombus"});
  q.Linea(WhereDe(FiltroEntradas(c, por_cantidad)));
  q.Abrir();
  return static_cast<int>(q.q().RecordCount());
}

int ContarSalidas(const calc::CalcContext& ctx, const TCriteriosSalidaCombus& c) {
  calc::TConsulta q(ctx, calc::TBase::Principal, {"Select Codigo Into Memory BdTabla from SaleCombus"});
  q.Linea(WhereDe(FiltroSalidas(c)));
  q.Abrir();
  return static_cast<int>(q.q().RecordCount());
}

namespace {

void MensajeSalidasVacia() {
  common::MostrarMensaje("Error al eliminar Salidas de Combustible.",
                         "La base de datos de Salidas de Combustible está vacía.",
                         common::TipoMensaje::Error);
}

}  // namespace

int EliminarTodasSalidas(const calc::CalcContext& ctx, TCriteriosSalidaCombus& criterios,
                         const std::function<bool(TCriteriosSalidaCombus&)>& dialogo) {
  // The dialog edits a copy so that cancelling leaves the caller's criteria as they were. Once
  // accepted they stay changed, even if no row matches or the question is then declined.
  TCriteriosSalidaCombus copia = criterios;
  if (!dialogo || !dialogo(copia)) return 0;
  criterios = copia;
  // Counting comes before the question, so the user is never asked to confirm a delete that would
  // remove nothing.
  if (ContarSalidas(ctx, criterios) == 0) {
    MensajeSalidasVacia();
    return 0;
  }
  if (!common::MostrarPregunta("Eliminar Registros",
                               "Se van a eliminar TODOS los registros.\n¿Desea continuar?", true,
                               common::BotonesPregunta::SiNo, common::TipoMensaje::Confirmacion)) {
    return 0;
  }
  // The unit of work starts only after both dialogs, so it is not held open while the user
  // decides. An exception in Ejecutar leaves the function before Confirmar is reached.
  calc::TUnidadTrabajo uow(ctx);
  calc::TConsulta q(ctx, calc::TBase::Principal, {"Delete from SaleCombus"});
  q.Linea(WhereDe(FiltroSalidas(criterios)));
  const int borradas = static_cast<int>(q.Ejecutar());
  uow.Confirmar();
  return borradas;
}

bool EliminarSalida(const calc::CalcContext& ctx, int codigo) {
  if (!common::MostrarPregunta("Eliminar Registro", "¿Desea eliminar el registro seleccionado?", true,
                               common::BotonesPregunta::SiNo, common::TipoMensaje::Confirmacion)) {
    return false;
  }
  calc::TConsulta q(ctx, calc::TBase::Principal, {"Delete from SaleCombus", "Where Codigo = :c"});
  q.Param("c").SetAsInteger(codigo);
  // False therefore has two meanings for the caller: the question was declined, or no row had this
  // code any more.
  return q.Ejecutar() > 0;
}

}  // namespace fuel
