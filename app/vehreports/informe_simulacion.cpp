/*
 * Prints one block per simulation row, joining the row to the data of its vehicle. The constructor
 * reads all the vehicles into a map by code, then lays out the detail band with expressions that
 * look up that map or format the row's own figures as each row prints. PrepararInformeSimulacion
 * narrows the table, builds the report and prepares it while the filter still holds. The vehicle
 * expressions keep `this`, so the report object must stay alive and in place until Preparar has
 * returned.
 */
#include "app/vehreports/informe_simulacion.h"

#include <QDateTime>
#include <string>

#include "app/calc/calc_datos.h"
#include "app/vehreports/simulacion.h"
#include "common/controles_fecha.h"

namespace vehreports {
namespace {

// The table's filter while one vehicle's simulations print.
class TFiltroSimulacion {
 public:
  // The old filter text and flag are taken before anything changes, so the destructor can put them
  // back. With 0 or less nothing is set and the table's own filter stays as it was.
  TFiltroSimulacion(engine::TEngineTable& tabla, int vehiculo)
      : tabla_(tabla), texto_(tabla.Filter()), activo_(tabla.Filtered()) {
    if (vehiculo <= 0) return;
    tabla_.SetFilter("Matricula = " + std::to_string(vehiculo));
    tabla_.SetFiltered(true);
  }
  // Filtering is off while the text is swapped, and the old flag goes back last. Errors are
  // swallowed because an exception leaving a destructor ends the program.
  ~TFiltroSimulacion() {
    try {
      tabla_.SetFiltered(false);
      tabla_.SetFilter(texto_);
      tabla_.SetFiltered(activo_);
    } catch (...) {
    }
  }
  TFiltroSimulacion(const TFiltroSimulacion&) = delete;
  TFiltroSimulacion& operator=(const TFiltroSimulacion&) = delete;

 private:
  engine::TEngineTable& tabla_;
  std::string texto_;
  bool activo_;
};

// A null figure reads as 0 and prints as a formatted zero, not as a blank.
QString Importe(const platform::report::RowView& fila, const char* campo) {
  return common::FormatearImporte(fila.Value(QString::fromLatin1(campo)).toDouble());
}

}  // namespace

TInformeSimulacion::TInformeSimulacion(const calc::CalcContext& ctx, engine::TEngineTable& simulaciones)
    : TInformeTabla(simulaciones) {
  // Every vehicle's data read once (a query per block costs a round trip
  // each over the network).
  calc::TConsulta q(ctx, calc::TBase::Principal,
                    {"Select Codigo, Matricula, Capacidad, Precio_Compra, Anos_Vida, ",
                     "Km_Ano, Horas_Ano, Vida_Util, S_TipoVehi, S_Marca ,S_Modelo", "Into Memory BdTabla from Matriculas"});
  q.Abrir();
  for (; !q.q().Eof(); q.q().Next()) {
    TDatosVehiculo v;
    v.descripcion = calc::Texto(q.Campo("S_TIPOVEHI")) + " " + calc::Texto(q.Campo("S_MARCA")) + " " +
                    calc::Texto(q.Campo("S_MODELO"));
    v.capacidad = common::FormatearImporte(calc::Numero(q.Campo("CAPACIDAD"))) + QStringLiteral(" M3");
    v.precio = common::FormatearImporte(calc::Numero(q.Campo("PRECIO_COMPRA")));
    v.vida_util = TextoVidaUtil(calc::Numero(q.Campo("ANOS_VIDA")), calc::Numero(q.Campo("KM_ANO")),
                                calc::Numero(q.Campo("HORAS_ANO")));
    // The key is the vehicle's CODIGO, the number a simulation keeps in its MATRICULA field;
    // Vehiculo looks it up by that.
    vehiculos_[calc::Entero(q.Campo("CODIGO"))] = v;
  }

  platform::report::Report& r = Informe();
  r.title = QStringLiteral("Coste Kilómetro / Hora");
  r.SetPrintTime(QDateTime(ctx.Hoy(), QTime(12, 0)));
  vehicles::CabeceraPieInformeVehiculos(r, ctx);
  platform::report::Band& d = r.Detail();
  d.height = 113;
  // Turns a member of TDatosVehiculo into an expression: the vehicle is looked up when the row
  // prints, not while the band is laid out.
  const auto dato = [this](QString TDatosVehiculo::*miembro) {
    return [this, miembro](const platform::report::RowView& fila) { return Vehiculo(fila).*miembro; };
  };
  d.AddExpression({0, 2, 180, 6}, dato(&TDatosVehiculo::descripcion)).Named("QrlMatricula").Bold().PointSize(11);
  d.AddLabel({0, 10, 60, 5}, QStringLiteral("CONCEPTO")).Bold();
  d.AddLabel({60, 10, 110, 5}, QStringLiteral("CANTIDAD")).Bold();
  d.AddLabel({0, 16, 60, 5}, QStringLiteral("Capacidad"));
  d.AddExpression({60, 16, 110, 5}, dato(&TDatosVehiculo::capacidad)).Named("QrlCapacidad");
  d.AddLabel({0, 22, 60, 5}, QStringLiteral("Precio de compra"));
  d.AddExpression({60, 22, 110, 5}, dato(&TDatosVehiculo::precio)).Named("QrlPrecio");
  d.AddLabel({0, 28, 60, 5}, QStringLiteral("Vida util"));
  d.AddExpression({60, 28, 110, 5}, dato(&TDatosVehiculo::vida_util)).Named("QrlVidaUtil");

  d.AddLabel({0, 38, 30, 5}, QStringLiteral("ABREVIATURAS")).Bold();
  d.AddLabel({32, 38, 100, 5}, QStringLiteral("DESIGNACION")).Bold();
  d.AddLabel({135, 38, 45, 5}, QStringLiteral("VALOR")).Bold().Align(Qt::AlignRight | Qt::AlignVCenter);
  struct TTermino {
    const char* abreviatura;
    const char* designacion;
    const char* campo;
  };
  constexpr TTermino terminos[] = {{"PC", "Precio Combustible", "PRECIO_COMBUS"},
                                   {"C", "Consumo Km/Hora", "CONSUMO_HOR_KM"},
                                   {"CD", "Coste depreciación", "COSTE_DEPRECIACION"},
                                   {"CMR", "Coste mantenimiento y reparación", "COSTE_MANTENIMIENTO"},
                                   {"CC", "Coste consumo", "COSTE_CONSUMO"},
                                   {"CMO", "Coste mano de obra", "COSTE_MANO_OBRA"},
                                   {"CMH", "Coste Km/Hora", "COSTE_HOR_KM"}};
  double y = 44;
  for (const TTermino& t : terminos) {
    d.AddLabel({0, y, 30, 5}, QString::fromLatin1(t.abreviatura));
    d.AddLabel({32, y, 100, 5}, QString::fromUtf8(t.designacion));
    // The pointer is copied into the lambda; it points to a literal, so it stays valid after
    // `terminos` is gone.
    const char* campo = t.campo;
    d.AddExpression({135, y, 45, 5}, [campo](const platform::report::RowView& fila) { return Importe(fila, campo); })
        .Named(QString::fromLatin1(campo))
        .Align(Qt::AlignRight | Qt::AlignVCenter);
    y += 6;
  }
  const std::pair<const char*, const char*> leyenda[] = {{"QrlCD", "CD = Precio de Compra/Vida util"},
                                                         {"QrlCMR", "CMR = 80% S/Coste de depreciación"},
                                                         {"QrlCC", "CC = Litros/hora/Km * Precio/litro"},
                                                         {"QrlCMH", "CMH = CD + CMR + CC + CMO"}};
  // Seven rows of 6 from 44 leave y at 86, so the legend starts at 90.
  y += 4;
  for (const auto& [nombre, texto] : leyenda) {
    d.AddLabel({0, y, 180, 5}, QString::fromUtf8(texto)).Named(QString::fromLatin1(nombre));
    y += 6;
  }
  d.AddLine(QLineF(0, 111, 180, 111));
}

// A simulation whose vehicle is not in the map gets a shared empty record, so its block prints
// with blank vehicle data. The record is static because a reference to it is returned.
const TInformeSimulacion::TDatosVehiculo& TInformeSimulacion::Vehiculo(const platform::report::RowView& fila) const {
  static const TDatosVehiculo ninguno;
  const auto it = vehiculos_.find(fila.Value(QStringLiteral("MATRICULA")).toInt());
  return it == vehiculos_.end() ? ninguno : it->second;
}

platform::report::PreparedReport PrepararInformeSimulacion(const calc::CalcContext& ctx,
                                                           engine::TEngineTable& simulaciones, int vehiculo) {
  // Declared before the report, so it is destroyed after it: the rows are read under the filter,
  // and the table is restored once the result has been made.
  TFiltroSimulacion filtro(simulaciones, vehiculo);
  TInformeSimulacion informe(ctx, simulaciones);
  return informe.Preparar();
}

}  // namespace vehreports
