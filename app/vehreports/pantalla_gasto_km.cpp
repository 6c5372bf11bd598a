#include "app/vehreports/pantalla_gasto_km.h"

#include <QStringList>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "app/vehicles/filtro_vehiculos.h"
#include "app/vehreports/informe_gasto_km.h"
#include "common/controles_fecha.h"
#include "common/mensajes.h"
#include "platform/ini_file.h"

namespace vehreports {

namespace {

const QString kSeccionGastoKm = QStringLiteral("GastoKm");
const QString kClaveFechaAl = QStringLiteral("FechaAl");

// Whether every character of the "dd/mm/yyyy" edit is typed.
bool FechaCompletaGastoKm(const QString& texto) {
  return texto.size() == 10 && !texto.contains(QLatin1Char(' ')) && !texto.contains(QLatin1Char('_'));
}

}  // namespace

TPantallaGastoKm::TPantallaGastoKm(const calc::CalcContext& ctx, const vehicles::TPaginaVehiculosInforme& pagina,
                                   kit::IProgreso* progreso)
    : ctx_(ctx), progreso_(progreso), gasto_km_(ctx_, calc::TBase::Local, "GastoKm"), actual_(pagina.vehiculo) {
  gasto_km_->SetIndexName("Orden_Matri");
  // The figures as the grid shows them: three decimals.
  for (const char* campo : {"GASTO_KM", "GASTO_HORA"}) gasto_km_.Campo(campo).SetDisplayFormat("###,##0.000");
  // The vehicle list as the page shows it: its filter and its order.
  calc::TTabla matriculas(ctx_, calc::TBase::Principal, "Matriculas");
  if (!pagina.orden.empty()) matriculas->SetIndexName(pagina.orden);
  const QString filtro = vehicles::CriteriosActuales(*ctx_.estado).TextoFiltro();
  if (!filtro.isEmpty()) {
    matriculas->SetFilter(filtro.toStdString());
    matriculas->SetFiltered(true);
  }
  // Only the codes: the rows the filter lets through, in the table's order,
  // each carrying its CODIGO alone (over a server, blocks of codes rather
  // than of whole vehicle records).
  matriculas->SetRowFields("CODIGO");
  const engine::TField& codigo = matriculas.Campo("CODIGO");
  const std::vector<const engine::TField*> campos = {&codigo};
  const auto columna = static_cast<std::size_t>(codigo.Index());
  engine::TRecordBuffer fila;
  for (std::int64_t n = 0; matriculas->ReadRow(n, fila, campos); ++n) {
    const engine::TValue& valor = fila[columna];
    lista_.push_back(valor.GetKind() == engine::TValue::Kind::Integer ? static_cast<int>(valor.Integer()) : 0);
  }
}

void TPantallaGastoKm::Mostrar() {
  fecha_al_ = {};
  const platform::TIniFile ini(ctx_.estado->RutaConfigIni());
  const QString guardada = ini.ReadString(kSeccionGastoKm, kClaveFechaAl, QString()).trimmed();
  if (const std::optional<QDate> f = common::LeerTextoFecha(guardada)) fecha_al_ = *f;
  Recalcular(kit::TTituloProgreso::Informe);
  gasto_km_->Last();
}

void TPantallaGastoKm::LeerVehiculoActual() { vehiculo_ = LeerVehiculoGastoKm(ctx_, actual_); }

QString TPantallaGastoKm::Titulo() const {
  return QStringLiteral("Gasto Kilómetros/Hora: ") + (vehiculo_ ? vehiculo_->Matricula : QString());
}

void TPantallaGastoKm::VaciarGastoKm() {
  // By rows: the table may be open elsewhere on this workstation.
  calc::TConsulta(ctx_, calc::TBase::Local, {"Delete from GastoKm"}).Ejecutar();
  gasto_km_->Refresh();
}

void TPantallaGastoKm::Recalcular(kit::TTituloProgreso titulo) {
  kit::TFaseProgreso fase(progreso_, titulo);
  VaciarGastoKm();
  LeerVehiculoActual();
  if (vehiculo_) CalcularGastoKm(ctx_, gasto_km_.t(), *vehiculo_, fecha_al_, &fase);
  gasto_km_->Refresh();
  totales_ = TotalesGastoKm(ctx_);
}

void TPantallaGastoKm::GuardarFechaAl() const {
  platform::TIniFile ini(ctx_.estado->RutaConfigIni());
  ini.WriteString(kSeccionGastoKm, kClaveFechaAl, common::TextoFecha(fecha_al_));
}

TPantallaGastoKm::TCambioFecha TPantallaGastoKm::CambiarFecha(const QString& texto) {
  if (!FechaCompletaGastoKm(texto)) {
    fecha_al_ = {};
    return TCambioFecha::Incompleta;
  }
  const std::optional<QDate> f = common::LeerTextoFecha(texto);
  if (!f) {
    common::MostrarMensaje(QStringLiteral("Error"), common::MensajeFechaIncorrecta(texto), common::TipoMensaje::Error);
    return TCambioFecha::Incorrecta;
  }
  fecha_al_ = *f;
  GuardarFechaAl();
  Recalcular();
  return TCambioFecha::Calculada;
}

void TPantallaGastoKm::EliminarFecha() {
  fecha_al_ = {};
  GuardarFechaAl();
  Recalcular();
}

bool TPantallaGastoKm::PuedeMover(TMovimiento m) const {
  if (lista_.empty()) return false;
  const auto it = std::find(lista_.begin(), lista_.end(), actual_);
  // A vehicle outside the list may go to any of the list's.
  if (it == lista_.end()) return true;
  if (m == TMovimiento::Primero || m == TMovimiento::Anterior) return it != lista_.begin();
  return it + 1 != lista_.end();
}

void TPantallaGastoKm::Mover(TMovimiento m) {
  if (!PuedeMover(m)) return;
  const auto it = std::find(lista_.begin(), lista_.end(), actual_);
  const bool fuera = it == lista_.end();
  switch (m) {
    case TMovimiento::Primero: actual_ = lista_.front(); break;
    case TMovimiento::Anterior: actual_ = fuera ? lista_.front() : *(it - 1); break;
    case TMovimiento::Siguiente: actual_ = fuera ? lista_.front() : *(it + 1); break;
    case TMovimiento::Ultimo: actual_ = lista_.back(); break;
  }
  Recalcular();
  gasto_km_->Last();
}

long long TPantallaGastoKm::Registros() const {
  return const_cast<calc::TTabla&>(gasto_km_)->RecordCount();
}

QString TPantallaGastoKm::TextoGastoKm() const { return common::FormatearNumero(totales_.Km, 3); }
QString TPantallaGastoKm::TextoGastoHora() const { return common::FormatearNumero(totales_.Hora, 3); }

std::optional<platform::report::PreparedReport> TPantallaGastoKm::Informe() {
  if (gasto_km_->IsEmpty()) {
    common::MostrarMensaje(QStringLiteral("Atención"), QStringLiteral("No hay datos para listar"),
                           common::TipoMensaje::Atencion);
    return std::nullopt;
  }
  return InformeGastoKm(ctx_);
}

std::optional<platform::report::PreparedReport> TPantallaGastoKm::ImprimirVehiculo() { return Informe(); }

std::optional<platform::report::PreparedReport> TPantallaGastoKm::ImprimirTodos() {
  // The screen shows its vehicle again whatever happens here.
  struct TVolver {
    TPantallaGastoKm& p;
    ~TVolver() {
      try {
        p.Recalcular();
      } catch (...) {
      }
    }
  } volver{*this};
  try {
    kit::TFaseProgreso fase(progreso_, kit::TTituloProgreso::Informe, kit::TDetencion::Detenible);
    VaciarGastoKm();
    vehicles::CriteriosFiltroVehi estado;
    estado.EstadoVehi = ctx_.estado->FiltroVehiculos.Estado;
    // The vehicles in one query, by plate (the order of Orden_Matri), with
    // what VehiculoGastoKmDeFila reads of each.
    const QString filtro = estado.TextoFiltro();
    calc::TConsulta todos(ctx_, calc::TBase::Principal,
                          {"Select Codigo, Matricula, Kilometros, Km_Inicio, Total_Horas, Horas_Inicio",
                           "Into Memory DbMatriGastoKm from Matriculas",
                           filtro.isEmpty() ? std::string() : "Where " + filtro.toStdString(), "Order By Matricula"});
    // Every source read once for the whole fleet; the rows go in in one
    // transaction of the workstation's database, so a stopped run leaves
    // none of them.
    const TFuentesGastoKmFlota fuentes(ctx_, fecha_al_);
    calc::TUnidadTrabajo unidad(ctx_, calc::TBase::Local);
    for (todos.Abrir(); !todos.q().Eof(); todos.q().Next()) {
      fuentes.Calcular(gasto_km_.t(), VehiculoGastoKmDeFila(todos.q()));
      fase.Avanzar();
    }
    unidad.Confirmar();
    gasto_km_->Refresh();
  } catch (const kit::ECanceladoProgreso&) {
    gasto_km_->Refresh();
    return std::nullopt;
  }
  return Informe();
}

}  // namespace vehreports
