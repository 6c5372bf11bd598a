/*
 * Serves the history screens of both tank tables, deliveries and issues, with TTablaTanque
 * choosing the table, criteria, columns and sums in each function. Stored criteria become a Where
 * clause, which the row list and the totals share, so both describe the same records. Moving and
 * deleting ask for confirmation first, and the two deletes also demand the delete right. The stock
 * mode, quantity or money, matters only for deliveries.
 */
#include "app/fuel/historico_tanques.h"

#include "app/calc/calc_datos.h"
#include "app/calc/historico.h"
#include "app/fuel/informe_entradas.h"
#include "app/fuel/informe_salidas.h"
#include "app/kit/historico_en_uso.h"
#include "common/controles_fecha.h"
#include "common/mensajes.h"
#include "common/util_sistema.h"

namespace fuel {
namespace {

const char* HistoTanque(TTablaTanque t) { return t == TTablaTanque::Entradas ? "HistoEntraCombus" : "HistoSaleCombus"; }

// The first part opens the clause and later ones extend it: " Where Cod_Deposito = 2", then " and
// Fecha >= ...". Parts are joined as they come, so one containing an "or" would need its own
// brackets.
void AnadirCondTanque(std::string& c, const std::string& parte) { c += (c.empty() ? " Where " : " and ") + parte; }

bool PreguntarTanque(const QString& titulo, const QString& texto) {
  return common::MostrarPregunta(titulo, texto, true, common::BotonesPregunta::SiNo, common::TipoMensaje::Confirmacion);
}

bool ConDerechoBorrarTanque(const calc::CalcContext& ctx) {
  if (ctx.estado->fEliminar()) return true;
  common::MostrarMensaje("Atención", common::MensajeSinDerechos(ctx.estado->sUsuario), common::TipoMensaje::Atencion);
  return false;
}

}  // namespace

// Names the section of the ini file, not a table, although the texts are the same; changing one
// would lose the criteria already saved under it.
const char* SeccionHistoTanque(TTablaTanque tabla) {
  return tabla == TTablaTanque::Entradas ? "HistoEntraCombus" : "HistoSaleCombus";
}

TCriteriosHistoTanque LeerCriteriosHistoTanque(const QString& config_ini, TTablaTanque tabla) {
  TCriteriosHistoTanque c;
  if (tabla == TTablaTanque::Entradas) {
    // Only the half belonging to `tabla` is filled; the other keeps its defaults and is not looked
    // at for this table.
    c.entradas = LeerCriteriosEntrada(config_ini, SeccionHistoTanque(tabla));
  } else {
    c.salidas = LeerCriteriosSalida(config_ini, SeccionHistoTanque(tabla));
  }
  return c;
}

void GuardarCriteriosHistoTanque(const QString& config_ini, TTablaTanque tabla, const TCriteriosHistoTanque& c) {
  if (tabla == TTablaTanque::Entradas) {
    GuardarCriteriosEntrada(config_ini, c.entradas, SeccionHistoTanque(tabla));
  } else {
    GuardarCriteriosSalida(config_ini, c.salidas, SeccionHistoTanque(tabla));
  }
}

bool HayFiltroHistoTanque(TTablaTanque tabla, const TCriteriosHistoTanque& c) {
  return tabla == TTablaTanque::Entradas ? HayFiltro(c.entradas) : HayFiltro(c.salidas);
}

// Used by both the rows and the totals, so a change here affects the list and its sums together.
// Without criteria the result is empty and the whole history is selected.
std::string CondicionHistoTanque(TTablaTanque tabla, bool por_cantidad, const TCriteriosHistoTanque& c) {
  const QString filtro = tabla == TTablaTanque::Entradas ? FiltroEntradas(c.entradas, por_cantidad)
                                                         : FiltroSalidas(c.salidas);
  return filtro.isEmpty() ? std::string() : " Where " + calc::Ansi(filtro);
}

// The titles must match, in number and order, the texts that FilasHistoTanque puts in each row for
// the same table and mode.
QStringList TitulosHistoTanque(TTablaTanque tabla, bool por_cantidad) {
  if (tabla == TTablaTanque::Salidas) return {"Fecha", "Depósito", "Matrícula", "Cantidad", "Precio", "Importe"};
  if (por_cantidad) return {"Fecha", "Depósito", "Cantidad", "Precio", "Importe", "Total", "Proveedor"};
  return {"Fecha", "Depósito", "Importe", "Proveedor"};
}

std::vector<TFilaHistoTanque> FilasHistoTanque(const calc::CalcContext& ctx, TTablaTanque tabla, bool por_cantidad) {
  return FilasHistoTanque(ctx, tabla, por_cantidad, QString());
}

std::vector<TFilaHistoTanque> FilasHistoTanque(const calc::CalcContext& ctx, TTablaTanque tabla, bool por_cantidad,
                                               const QString& indice, const TCriteriosHistoTanque& criterios) {
  // Used when no index is given; the code settles the order of records with the same date.
  std::string orden = "Order By Fecha, Codigo";
  if (!indice.isEmpty())
    orden = tabla == TTablaTanque::Salidas ? OrdenSalidas(indice) : OrdenEntradas(indice);
  calc::TConsulta q(ctx, calc::TBase::Principal,
                    {std::string("Select * Into Memory BdHistoTanque from ") + HistoTanque(tabla) +
                         CondicionHistoTanque(tabla, por_cantidad, criterios),
                     orden});
  std::vector<TFilaHistoTanque> filas;
  engine::TEngineQuery& r = q.Abrir();
  // Both helpers read the query's current record, so they follow the loop as it advances.
  const auto n = [&](const char* c, int dec) { return common::FormatearNumero(calc::Numero(r.FieldByName(c)), dec); };
  const auto t = [&](const char* c) { return calc::Texto(r.FieldByName(c)); };
  for (r.First(); !r.Eof(); r.Next()) {
    TFilaHistoTanque f;
    f.codigo = calc::Entero(r.FieldByName("CODIGO"));
    const QDate fecha = calc::Fecha(r.FieldByName("FECHA"));
    // A missing date gives an empty cell rather than an invalid one.
    const QString dia = fecha.isValid() ? fecha.toString("dd/MM/yyyy") : QString();
    if (tabla == TTablaTanque::Salidas) {
      // The amount is worked out from the row, 40 at 1.259 giving 50.36, in the same way as the
      // issues' total, which sums Precio * Cantidad.
      const double importe = calc::Numero(r.FieldByName("CANTIDAD")) * calc::Numero(r.FieldByName("PRECIO"));
      // The issues' history keeps prices and amounts to three decimals.
      f.textos = {dia, t("DEPOSITO"), t("S_MATRICULA"), n("CANTIDAD", 2), n("PRECIO", 3),
                  common::FormatearNumero(importe, 3)};
    } else if (por_cantidad) {
      f.textos = {dia, t("DEPOSITO"), n("CANTIDAD", 2), n("PRECIO", 3), n("IMPORTE", 2), n("TOTAL", 2), t("S_PROVEEDOR")};
    } else {
      f.textos = {dia, t("DEPOSITO"), n("IMPORTE_MONEDA", 2), t("S_PROVEEDOR")};
    }
    filas.push_back(std::move(f));
  }
  return filas;
}

// The amount summed depends on the case: price times quantity for issues, Total for deliveries by
// quantity, Importe_Moneda for deliveries in money.
TTotalesCombus TotalesHistoTanque(const calc::CalcContext& ctx, TTablaTanque tabla, bool por_cantidad,
                                  const TCriteriosHistoTanque& criterios) {
  const bool salidas = tabla == TTablaTanque::Salidas;
  calc::TConsulta q(ctx, calc::TBase::Principal,
                    {std::string("Select SUM(Cantidad) as TotCantidad, ") +
                         (salidas ? "SUM(Precio * Cantidad)" : por_cantidad ? "SUM(Total)" : "SUM(Importe_Moneda)") +
                         " as TotImporte",
                     std::string("Into Memory BdTotHisto from ") + HistoTanque(tabla) +
                         CondicionHistoTanque(tabla, por_cantidad, criterios)});
  q.Abrir();
  TTotalesCombus t;
  // SUM over no rows is null, so an empty selection leaves both texts empty instead of showing
  // zero. Deliveries in money mode have no quantity text even when the sum exists.
  if ((salidas || por_cantidad) && !q.Campo("TotCantidad").IsNull())
    t.cantidad = "Total Cantidad: " + common::FormatearImporte(calc::Numero(q.Campo("TotCantidad")));
  if (!q.Campo("TotImporte").IsNull())
    t.importe = "Total Importe: " + common::FormatearImporte(calc::Numero(q.Campo("TotImporte")));
  return t;
}

int PasarTanqueAHistorico(const calc::CalcContext& ctx, TTablaTanque tabla, int registro, int deposito,
                          const QDate& desde, const QDate& hasta, bool por_cantidad) {
  const bool entradas = tabla == TTablaTanque::Entradas;
  const QString texto = entradas ? QString::fromUtf8("¿Desea pasar las Entradas de Combustible al Histórico?")
                                 : QString::fromUtf8("Se dispone a pasar datos de salida de combustible al histórico\n"
                                                     "¿Está seguro de realizar esta operación?");
  if (!PreguntarTanque("Atención", texto)) return -1;
  std::string c;
  // A single record is picked by its code alone; tank, dates and mode are then ignored.
  if (registro > 0) {
    AnadirCondTanque(c, "Codigo = " + std::to_string(registro));
  } else {
    if (deposito > 0) AnadirCondTanque(c, "Cod_Deposito = " + std::to_string(deposito));
    // Each invalid date leaves its side open, and both ends are included: from 1 to 31 March takes
    // both of those days.
    if (desde.isValid()) AnadirCondTanque(c, "Fecha >= '" + common::FechaSql(desde).toStdString() + "'");
    if (hasta.isValid()) AnadirCondTanque(c, "Fecha <= '" + common::FechaSql(hasta).toStdString() + "'");
    // Deliveries are limited to the current mode, so those of the other mode stay in the live
    // table; issues have no such split.
    if (entradas) AnadirCondTanque(c, por_cantidad ? "F_Cantidad = True" : "F_Moneda = True");
  }
  kit::THistoricoSalvoEnUso mover(ctx, calc::ConjuntoHistorico(entradas ? "EntraCombus" : "SaleCombus"));
  return mover.MoverAHistorico(c);
}

bool EliminarHistoTanque(const calc::CalcContext& ctx, TTablaTanque tabla, int codigo) {
  // The right is checked before the code, so a user without it gets the message even when no
  // record is selected.
  if (!ConDerechoBorrarTanque(ctx) || codigo <= 0) return false;
  if (!common::ConfirmarBorrado()) return false;
  calc::TConsulta q(ctx, calc::TBase::Principal, {std::string("Delete from ") + HistoTanque(tabla), "Where Codigo = :c"});
  q.Param("c").SetAsInteger(codigo);
  // Codigo picks one record, so a count of 0 means it was already gone, and the caller gets false.
  return q.Ejecutar() == 1;
}

int VaciarHistoTanque(const calc::CalcContext& ctx, TTablaTanque tabla) {
  if (!ConDerechoBorrarTanque(ctx)) return -1;
  // -1 tells a refusal, by rights or by answer, from 0, an already empty history.
  if (!PreguntarTanque("Eliminar Registros", QStringLiteral("Se van a eliminar TODOS los registros.\n¿Desea continuar?")))
    return -1;
  calc::TUnidadTrabajo uow(ctx);
  calc::TConsulta q(ctx, calc::TBase::Principal, {std::string("Delete from ") + HistoTanque(tabla)});
  const int borrados = static_cast<int>(q.Ejecutar());
  // Without this call the deletes would not be kept, so it must come after the count is obtained
  // and before returning.
  uow.Confirmar();
  return borrados;
}

}  // namespace fuel
