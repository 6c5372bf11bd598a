/*
 * Adds up one column of a table for a set of optional criteria and gives the total as a number or
 * as text ready for a label. Most totals build their condition with TTextoFiltro, join it to a SUM
 * query and pass the lines to Suma, which runs them on principal_ and reads the first field. A sum
 * without a value travels as an empty optional, and each total decides whether that becomes 0,
 * "0,00" or no text. Table and column names are joined into the SQL as they come, so callers must
 * pass real identifiers.
 */
#include "app/lists/sumas.h"

#include "app/lists/texto_filtro.h"
#include "app/lists/texto_q.h"
#include "common/controles_fecha.h"

namespace app::lists {

namespace {

using F = TTextoFiltro;

// Starts a condition that brings its own Where. Several totals append the result directly to the
// table name, so it also has to bring the blank that separates them.
F Where() { return F(F::TUnion::Where); }

}  // namespace

// A missing sum gives a fixed "0,00" without the final blank, even when blancoFinal is true. The
// blank is added just to a sum that exists.
QString TextoSuma(const std::optional<double>& suma, bool blancoFinal) {
  if (!suma) return Q("0,00");
  return common::FormatearImporte(*suma) + (blancoFinal ? Q(" ") : QString());
}

// The total must be the first field of the query. With a null parametro nothing is bound and valor
// is ignored; otherwise the name has to match the one after the colon in the text.
std::optional<double> TSumas::Suma(const QStringList& lineas, const char* parametro, int valor) const {
  auto q = NuevaConsulta(principal_, lineas);
  if (parametro != nullptr) q->ParamByName(parametro).SetAsInteger(valor);
  q->Open();
  // In standard SQL a SUM over no rows still returns one row, holding a null, so testing for an
  // empty result is not enough. Rows that add up to zero give 0, not an empty optional.
  if (q->IsEmpty() || q->Fields(0).IsNull()) return std::nullopt;
  return q->Fields(0).AsFloat();
}

// Leaves the optional empty when there is nothing to add, so the caller can tell that from fines
// amounting to zero.
std::optional<QString> TSumas::TotalMultas(int vehiculo, const QDate& desde, const QDate& hasta,
                                           const QString& tabla) const {
  // The fines are dated by their FECHA (the table has no revision date).
  const QString condicion =
      Where().Clave(Q("Matricula = "), vehiculo).Entre(Q("Fecha"), desde, hasta).Resultado();
  const std::optional<double> suma =
      Suma({Q("Select SUM(Importe) as TotalMultas"), Q("Into Memory DbMultas"), Q("from ") + tabla + condicion});
  if (!suma) return std::nullopt;
  return Q("Importe ") + common::FormatearImporte(*suma) + Q(" ");
}

// The amounts come from the column and table the caller names, so one method serves different
// breakdown tables as long as they share the columns of the condition.
QString TSumas::TotalAverias(int pantallaEquiActual, int codigo, int taller, int grupo, const QDate& desde,
                             const QDate& hasta, int estado, const QString& tabla, const QString& columna) const {
  // Screens 57 and 71 work with equipment, so there the code is an equipment code; on the rest it
  // is a vehicle.
  const bool equipo = pantallaEquiActual == 57 || pantallaEquiActual == 71;
  F t = Where();
  t.Clave(equipo ? Q("Cod_Equipo = ") : Q("Matricula = "), codigo);
  // States 0 and 1 select themselves, 2 selects both of them, and any other value adds no state
  // condition at all.
  if (estado == 0 || estado == 1) t.Condicion(QStringLiteral("Estado_Aver = %1").arg(estado));
  // The parentheses keep the two states together. Without them the or would split the whole
  // condition and let in breakdowns of other vehicles.
  if (estado == 2) t.Condicion(Q("(Estado_Aver = 0 or Estado_Aver = 1)"));
  t.Entre(Q("FechaInicio"), desde, hasta)
      .Clave(Q("Taller = "), taller)
      .Clave(Q("Grupo_Averias = "), grupo);
  return TextoSuma(Suma({Q("Select SUM(") + columna + Q(") as Total"), Q("Into Memory DbAverias"),
                         Q("From ") + tabla + t.Resultado()}));
}

// The vehicle screens are tested first and win if both screen numbers match. If neither does, the
// code and the control type are left out and the total is limited by company and dates alone.
QString TSumas::TotalControl(int pantallaActual, int pantallaEquiActual, int codigo, int empresa, int tipoControl,
                             const QDate& desde, const QDate& hasta, const QString& tabla,
                             const QString& columna) const {
  F t = Where();
  // The machines' controls tables keep their company in Empre_Equi.
  QString columnaEmpresa = Q("Empre_Matri = ");
  if (pantallaActual == 61 || pantallaActual == 31) {
    t.Clave(Q("Matricula = "), codigo).Clave(Q("Tipo_Control = "), tipoControl);
  } else if (pantallaEquiActual == 60 || pantallaEquiActual == 90) {
    t.Clave(Q("Cod_Equipo = "), codigo).Clave(Q("Cod_Control = "), tipoControl);
    columnaEmpresa = Q("Empre_Equi = ");
  }
  // Added after the branches because the equipment one changes the name of the company column.
  t.Clave(columnaEmpresa, empresa).Entre(Q("Renovacion"), desde, hasta);
  return TextoSuma(Suma({Q("Select SUM(") + columna + Q(") as Total"), Q("Into Memory DbControl"),
                         Q("From ") + tabla + t.Resultado()}));
}

// Returns the bare number, 0 when no accident matches, for callers that go on calculating.
double TSumas::TotalHistoAccidentes(int vehiculo, int conductor, int taller, const QDate& desde,
                                    const QDate& hasta) const {
  const QString condicion = Where()
                                .Clave(Q("Matricula = "), vehiculo)
                                .Clave(Q("Conductor = "), conductor)
                                .Clave(Q("Taller = "), taller)
                                .Entre(Q("Fecha"), desde, hasta)
                                .Resultado();
  return Suma({Q("Select SUM(Total) as Total"), Q("Into Memory BdTabla"), Q("from HistoAccidentes") + condicion})
      .value_or(0);
}

// Filters by the same columns as TotalHistoAccidentes, but the caller chooses the table and the
// column, and the result is text.
QString TSumas::TotalAccidentes(int vehiculo, int taller, int conductor, const QDate& desde, const QDate& hasta,
                                const QString& tabla, const QString& columna) const {
  const QString condicion = Where()
                                .Clave(Q("Matricula = "), vehiculo)
                                .Entre(Q("Fecha"), desde, hasta)
                                .Clave(Q("Taller = "), taller)
                                .Clave(Q("Conductor = "), conductor)
                                .Resultado();
  return TextoSuma(Suma({Q("Select SUM(") + columna + Q(") as Total"), Q("Into Memory DbAverias"),
                         Q("From ") + tabla + condicion}));
}

// The period is measured on Fecha_Sale, so a record belongs to it by that date alone.
QString TSumas::SumarCampoTexto(int vehiculo, int conductor, int servicio, const QDate& desde, const QDate& hasta,
                                const QString& tabla, const QString& columna) const {
  const QString condicion = Where()
                                .Clave(Q("Matricula = "), vehiculo)
                                .Entre(Q("Fecha_Sale"), desde, hasta)
                                .Clave(Q("Conductor = "), conductor)
                                .Clave(Q("Servicio = "), servicio)
                                .Resultado();
  return TextoSuma(Suma({Q("Select SUM(") + columna + Q(") as Total"), Q("Into Memory DbAverias"),
                         Q("From ") + tabla + condicion}));
}

QString TSumas::TotalHorasTrabajo(const QString& tabla, int vehiculo, const QDate& desde, const QDate& hasta) const {
  const QString condicion =
      Where().Clave(Q("Matricula = "), vehiculo, true).Entre(Q("Fecha"), desde, hasta).Resultado();
  // The false drops the final blank, unlike the other text totals, so the label gets just the
  // figure.
  return TextoSuma(Suma({Q("Select SUM(Horas_Trabajo) as TotalHoras "), Q("Into Memory BdTabla "),
                         Q("From ") + tabla + Q(" ") + condicion}),
                   false);
}

double TSumas::SumarCampo(int pantallaEquiActual, int codigo, int taller, const QString& tabla, const QDate& desde,
                          const QDate& hasta, const QString& columna) const {
  // Three equipment screens compare the code with Cod_Equipo. Any other number, such as the 0
  // passed for the wheels of a vehicle, compares it with Matricula.
  const bool equipo = pantallaEquiActual == 52 || pantallaEquiActual == 5 || pantallaEquiActual == 49;
  const QString condicion = Where()
                                .Clave(equipo ? Q("Cod_Equipo = ") : Q("Matricula = "), codigo)
                                .Clave(Q("Taller = "), taller)
                                .Entre(Q("Fecha"), desde, hasta)
                                .Resultado();
  return Suma({Q("Select SUM(") + columna + Q(") as Total Into Memory BdTabla"), Q("from ") + tabla + condicion})
      .value_or(0);
}

// Gives 0 when nothing matches, which RefrescarEpi formats as an amount like any other.
double TSumas::TotalEpi(int persona, int equipo, const QDate& desde, const QDate& hasta) const {
  const QString condicion = Where()
                                .Clave(Q("Personal = "), persona)
                                .Clave(Q("Cod_Equipo = "), equipo)
                                .Entre(Q("Fecha"), desde, hasta)
                                .Resultado();
  return Suma({Q("Select SUM(Total) as Total Into Memory BdTabla"), Q("from DatosEpi ") + condicion}).value_or(0);
}

// The comparison sign is added here, so the key columns must be passed as bare names: "Conductor"
// becomes "Conductor = ".
double TSumas::SumarHoras(int clave1, int clave2, const QString& tabla, const QDate& desde, const QDate& hasta,
                          const QString& columna1, const QString& columna2, const QString& columnaFecha,
                          const QString& columnaSuma) const {
  const QString condicion = Where()
                                .Clave(columna1 + Q(" = "), clave1)
                                .Clave(columna2 + Q(" = "), clave2)
                                .Entre(columnaFecha, desde, hasta)
                                .Resultado();
  return Suma({Q("Select SUM(") + columnaSuma + Q(") as TotalHoras"), Q("Into Memory DbTabla"),
               Q("From ") + tabla + Q(" ") + condicion})
      .value_or(0);
}

// Differs from SumarHoras in that each date limit is applied to a column of its own, for rows that
// hold a start and an end.
double TSumas::SumarCampoMemoria(int clave1, int clave2, const QString& tabla, const QDate& desde,
                                 const QDate& hasta, const QString& columna1, const QString& columna2,
                                 const QString& columnaDesde, const QString& columnaHasta,
                                 const QString& columnaSuma) const {
  const QString condicion = Where()
                                .Clave(columna1 + Q(" = "), clave1)
                                .Clave(columna2 + Q(" = "), clave2)
                                .Desde(columnaDesde, desde)
                                .Hasta(columnaHasta, hasta)
                                .Resultado();
  return Suma({Q("Select SUM(") + columnaSuma + Q(") as Total"), Q("Into Memory DbTabla"),
               Q("from ") + tabla + Q(" ") + condicion})
      .value_or(0);
}

// The key is bound as a parameter and its condition is part of the text in every case. A
// mantenimiento of 0 therefore adds up the rows whose Cod_Mantto is 0, not the whole table.
double TSumas::TotalImporteMaterial(const QString& tabla, int mantenimiento) const {
  return Suma({Q("Select SUM(Importe) as TotImporte"), Q("Into Memory DbTabla"), Q("from ") + tabla + Q(" Where "),
               Q("Cod_Mantto = :CodMantto")},
              "CodMantto", mantenimiento)
      .value_or(0);
}

// Selects rows exactly as TotalImporteMaterial does, so both figures cover the same material when
// given the same table and key.
double TSumas::TotalImpuestosMaterial(const QString& tabla, int mantenimiento) const {
  return Suma({Q("Select SUM(Impuestos) as TotImpuestos"), Q("Into Memory DbTabla"),
               Q("from ") + tabla + Q(" Where "), Q("Cod_Mantto = :CodMantto")},
              "CodMantto", mantenimiento)
      .value_or(0);
}

// A route without expenses gives 0.
double TSumas::TotalGastosRuta(int ruta) const {
  return Suma({Q("Select SUM(Total) as TotGasto"), Q("Into Memory DbGastosRuta"), Q("from GastosRuta"),
               Q("Where Cod_Ruta = :CodRuta")},
              "CodRuta", ruta)
      .value_or(0);
}

// The placeholder in the text and the name passed to Suma must stay equal, NumPedido in both, or
// the binding would not find it.
double TSumas::TotalPedido(const QString& tabla, int numPedido) const {
  return Suma({Q("Select SUM(Total) as Total"), Q("Into Memory BdTabla"), Q("from ") + tabla + Q(" Where Pedido = :NumPedido")},
              "NumPedido", numPedido)
      .value_or(0);
}

// Goes through TotalPedido, so an order without lines is a 0 formatted by FormatearImporte, not
// the fixed text of TextoSuma, and no blank follows it.
QString TSumas::TextoTotalPedido(const QString& tabla, int numPedido) const {
  return common::FormatearImporte(TotalPedido(tabla, numPedido));
}

}  // namespace app::lists
