#include "app/tyres/editor_ruedas.h"

#include <initializer_list>
#include <optional>
#include <set>
#include <stdexcept>

#include "app/calc/contadores.h"
#include "app/calc/prox_mantto_vehiculo.h"
#include "app/tyres/borrar_ruedas.h"
#include "common/excepciones.h"
#include "common/fichero_elegido.h"
#include "common/mensajes.h"

namespace ruedas {

using calc::Entero;
using calc::Numero;
using calc::TBase;
using calc::TConsulta;
using calc::TTabla;

namespace {

std::optional<QString> NombreTaller(const calc::CalcContext& ctx, int taller) {
  TConsulta q(ctx, TBase::Principal, {"Select Taller Into Memory DbNombre from Talleres", "Where Codigo = :c"});
  q.Param("c").SetAsInteger(taller);
  q.Abrir();
  if (q.q().IsEmpty()) return std::nullopt;
  return calc::Texto(q.Campo("TALLER"));
}

// The job's lines of a table as this session sees them: committed rows and
// those it staged; rows another workstation is adding under the same
// reserved code are not this job's.
double SumaLineas(const calc::CalcContext& ctx, const calc::TEdicionDocumento& edicion, const std::string& tabla,
                  int rueda, int vehiculo) {
  std::set<int> propias;
  for (const auto& anotada : edicion.LineasAnotadas()) {
    if (anotada.tabla->detalle == tabla) propias.insert(anotada.linea);
  }
  TConsulta q(ctx, TBase::Principal,
              {"Select * Into Memory DbSuma from " + tabla, "Where Cod_Neu = :n and Matricula = :v"});
  q.Param("n").SetAsInteger(rueda);
  q.Param("v").SetAsInteger(vehiculo);
  double suma = 0;
  for (q.Abrir(); !q.q().Eof(); q.q().Next()) {
    const QString accion = calc::Texto(q.Campo("ACCION")).trimmed();
    if ((accion == "A" || accion == "S") && !propias.count(Entero(q.Campo("CODIGO")))) continue;
    suma += Numero(q.Campo("TOTAL"));
  }
  return suma;
}

}  // namespace

QString TVehiculoRueda::Titulo() const {
  QString t = SMarca + " " + SModelo + " / " + Matricula;
  if (!CodUnidad.isEmpty()) t += " / " + CodUnidad;
  return t;
}

TVehiculoRueda LeerVehiculoRueda(const calc::CalcContext& ctx, int vehiculo) {
  TConsulta q(ctx, TBase::Principal, {"Select * Into Memory DbVehi from Matriculas", "Where Codigo = :c"});
  q.Param("c").SetAsInteger(vehiculo);
  q.Abrir();
  if (q.q().IsEmpty()) throw std::runtime_error("Vehicle " + std::to_string(vehiculo) + " not found");
  TVehiculoRueda v;
  v.Codigo = vehiculo;
  v.Matricula = calc::Texto(q.Campo("MATRICULA"));
  v.CodUnidad = calc::Texto(q.Campo("COD_UNIDAD")).trimmed();
  v.Marca = Entero(q.Campo("MARCA"));
  v.SMarca = calc::Texto(q.Campo("S_MARCA"));
  v.Modelo = Entero(q.Campo("MODELO"));
  v.SModelo = calc::Texto(q.Campo("S_MODELO"));
  v.TipoVehi = Entero(q.Campo("TIPO_VEHI"));
  v.STipoVehi = calc::Texto(q.Campo("S_TIPOVEHI"));
  v.Empresa = Entero(q.Campo("EMPRESA"));
  v.SEmpresa = calc::Texto(q.Campo("S_EMPRESA"));
  v.ControlMantto = Entero(q.Campo("CONTROL_MANTTO"));
  v.Kilometros = Entero(q.Campo("KILOMETROS"));
  v.TotalHoras = Numero(q.Campo("TOTAL_HORAS"));
  return v;
}

const calc::TTipoDocumento& TipoEdicionRuedas() {
  static const calc::TTipoDocumento& tipo = calc::TipoDocumento("Ruedas");
  return tipo;
}

QString ComprobarDocumentoRueda(const QString& ruta) {
  const QString rechazo = common::ComprobarRutaElegida(ruta, {.ancho = 250, .existe = true});
  // A character the tables cannot keep, or a control character.
  if (rechazo.startsWith(QStringLiteral("La ruta contiene"))) {
    return QStringLiteral("El nombre del fichero tiene caracteres no admitidos");
  }
  return rechazo;
}

// ---- Editor --------------------------------------------------------------------------

TEditorRuedas::TEditorRuedas(const calc::CalcContext& ctx, int modo, int vehiculo, int rueda)
    : ctx_(ctx), modo_(modo), rueda_(rueda) {
  vehiculo_.Codigo = vehiculo;
}

TEditorRuedas::~TEditorRuedas() = default;

bool TEditorRuedas::Mostrar() {
  static const QString kErrores[] = {QStringLiteral("Error al intentar AÑADIR registro."),
                                     QStringLiteral("Error al intentar EDITAR registro."),
                                     QStringLiteral("Error al intentar ELIMINAR registro.")};
  const QString& error = kErrores[modo_ == 1 ? 0 : modo_ == 2 ? 1 : 2];
  try {
    vehiculo_ = LeerVehiculoRueda(ctx_, vehiculo_.Codigo);
    rotulos_ = RotulosPosiciones(ctx_);
    if (modo_ == 1) {
      rueda_ = calc::ReservarCodigo(ctx_, "Ruedas");
      edicion_ = std::make_unique<calc::TEdicionDocumento>(ctx_, TipoEdicionRuedas(), rueda_, true);
      Datos.Fecha = ctx_.Hoy();
      if (vehiculo_.ControlMantto == 0 || vehiculo_.ControlMantto == 2) Datos.Kilometros = vehiculo_.Kilometros;
      if (vehiculo_.ControlMantto == 1 || vehiculo_.ControlMantto == 2) Datos.Horas = vehiculo_.TotalHoras;
      titulo_ = "Añadir Neumáticos - " + vehiculo_.Titulo();
      return true;
    }
    if (modo_ == 2 && TieneSustituidas(ctx_, rueda_)) {
      common::MostrarMensaje(QStringLiteral("Atención"),
                             QStringLiteral("No se pueden modificar registros con Neumáticos SUSTITUIDOS"),
                             common::TipoMensaje::Atencion);
      return false;
    }
    TConsulta q(ctx_, TBase::Principal, {"Select * Into Memory DbRueda from Ruedas", "Where Codigo = :c"});
    q.Param("c").SetAsInteger(rueda_);
    q.Abrir();
    if (q.q().IsEmpty()) throw std::runtime_error("Tyre job not found");
    edicion_ = std::make_unique<calc::TEdicionDocumento>(ctx_, TipoEdicionRuedas(), rueda_, false);
    Datos.Fecha = calc::Fecha(q.Campo("FECHA"));
    Datos.Kilometros = Entero(q.Campo("KILOMETROS"));
    Datos.Horas = Numero(q.Campo("HORAS"));
    Datos.Factura = calc::Texto(q.Campo("FACTURA"));
    Datos.Anverso = calc::Texto(q.Campo("ANVERSO"));
    Datos.Reverso = calc::Texto(q.Campo("REVERSO"));
    Datos.Observaciones = calc::Texto(q.Campo("OBSERVACIONES"));
    ElegirTaller(Entero(q.Campo("TALLER")));
    if (modo_ == 3) Datos.STaller = calc::Texto(q.Campo("S_TALLER"));
    for (int k = 1; k <= kPosiciones; ++k) {
      Datos.Ruedas[k - 1] = q.Campo(CampoPosicion("RUEDA_", k)).AsBoolean();
      orden_guardado_[k - 1] = Entero(q.Campo(CampoPosicion("COD_LOCA_", k)));
    }
    foto_ = Datos;
    titulo_ = (modo_ == 2 ? "Editar Neumáticos - " : "Eliminar Neumáticos - ") + vehiculo_.Titulo();
    return true;
  } catch (...) {
    common::tExcepcion::Registrar(std::current_exception(), error);
    return false;
  }
}

void TEditorRuedas::ElegirTaller(int taller) {
  const auto nombre = taller > 0 ? NombreTaller(ctx_, taller) : std::nullopt;
  Datos.Taller = nombre ? taller : 0;
  Datos.STaller = nombre ? nombre->left(40) : QString();
}

void TEditorRuedas::Marcar(int k, bool marcado) {
  if (modo_ == 3 || k < 1 || k > kPosiciones) return;
  Datos.Ruedas[k - 1] = marcado;
}

int TEditorRuedas::CantidadRuedas() const {
  int n = 0;
  for (int k = 1; k <= kPosiciones; ++k) {
    if (Datos.Ruedas[k - 1] && !rotulos_[k - 1].isEmpty()) ++n;
  }
  return n;
}

bool TEditorRuedas::ElegirAnverso(const QString& ruta) {
  const QString rechazo = ComprobarDocumentoRueda(ruta);
  if (!rechazo.isEmpty()) {
    common::MostrarMensaje(QStringLiteral("Atención"), rechazo, common::TipoMensaje::Atencion);
    return false;
  }
  Datos.Anverso = ruta;
  return true;
}

bool TEditorRuedas::ElegirReverso(const QString& ruta) {
  const QString rechazo = ComprobarDocumentoRueda(ruta);
  if (!rechazo.isEmpty()) {
    common::MostrarMensaje(QStringLiteral("Atención"), rechazo, common::TipoMensaje::Atencion);
    return false;
  }
  Datos.Reverso = ruta;
  return true;
}

void TEditorRuedas::SalirFecha() {
  if (modo_ != 1 || !Datos.Fecha.isValid() || Datos.Fecha >= ctx_.Hoy()) return;
  int km = 0;
  double horas = 0;
  const bool leido = calc::KmHorasEnFecha(ctx_, vehiculo_.Codigo, km, horas, Datos.Fecha);
  if (vehiculo_.Kilometros < 1) {
    if (vehiculo_.TotalHoras > 0) Datos.Horas = leido ? horas : vehiculo_.TotalHoras;
  } else {
    Datos.Kilometros = leido ? km : vehiculo_.Kilometros;
  }
}

bool TEditorRuedas::HayCambios() const {
  if (modo_ == 1) return true;
  return !(Datos == foto_) || lineas_cambiadas_;
}

bool TEditorRuedas::AceptarHabilitado() const {
  switch (modo_) {
    case 1: return Datos.Fecha.isValid();
    case 2: return HayCambios() || (edicion_ && edicion_->HayCambios());
    default: return true;
  }
}

void TEditorRuedas::GuardarRueda() {
  TTabla t(ctx_, TBase::Principal, "Ruedas");
  t->SetFiltered(false);
  if (modo_ == 1) {
    t->Append();
  } else {
    if (!t->Locate("CODIGO", rueda_)) throw std::runtime_error("Tyre job not found");
    t->Edit();
  }
  auto texto = [&](const char* campo, const QString& valor) { t.Campo(campo).SetAsString(calc::Ansi(valor)); };
  t.Campo("MATRICULA").SetAsInteger(vehiculo_.Codigo);
  texto("S_MATRICULA", vehiculo_.Matricula);
  t.Campo("MARCA_VEHI").SetAsInteger(vehiculo_.Marca);
  texto("S_MARCA_VEHI", vehiculo_.SMarca);
  t.Campo("MODELO_VEHI").SetAsInteger(vehiculo_.Modelo);
  texto("S_MODELO_VEHI", vehiculo_.SModelo);
  texto("COD_UNIDAD", vehiculo_.CodUnidad);
  t.Campo("TIPO_VEHI").SetAsInteger(vehiculo_.TipoVehi);
  texto("S_TIPO_VEHI", vehiculo_.STipoVehi);
  t.Campo("EMPRESA").SetAsInteger(vehiculo_.Empresa);
  texto("S_EMPRESA", vehiculo_.SEmpresa);
  t.Campo("CANTIDAD").SetAsInteger(CantidadRuedas());
  // A cleared workshop clears the stored one.
  t.Campo("TALLER").SetAsInteger(Datos.Taller);
  texto("S_TALLER", Datos.STaller);
  t.Campo("fPRUEBA").SetAsBoolean(calc::ValorDatosPrueba());
  if (Datos.Fecha.isValid()) {
    t.Campo("FECHA").SetAsFloat(calc::DiaMotor(Datos.Fecha));
  } else {
    t.Campo("FECHA").Clear();
  }
  t.Campo("KILOMETROS").SetAsInteger(Datos.Kilometros);
  t.Campo("HORAS").SetAsFloat(Datos.Horas);
  texto("FACTURA", Datos.Factura.toUpper());
  texto("ANVERSO", Datos.Anverso);
  texto("REVERSO", Datos.Reverso);
  texto("OBSERVACIONES", Datos.Observaciones);
  for (int k = 1; k <= kPosiciones; ++k) {
    const bool marcada = Datos.Ruedas[k - 1];
    const std::string estado = CampoPosicion("ESTADO_", k);
    t.Campo(CampoPosicion("RUEDA_", k)).SetAsBoolean(marcada);
    if (marcada && !rotulos_[k - 1].isEmpty()) {
      texto(CampoPosicion("S_LOCALIZACION_", k).c_str(), rotulos_[k - 1]);
      t.Campo(CampoPosicion("COD_LOCA_", k)).SetAsInteger(k);
      t.Campo(estado).SetAsString("U");
      if (k == 1) t.Campo("LOCALIZACION_1").Clear();
    } else {
      t.Campo(estado).Clear();
      // An unticked position loses its name and order number; a tick
      // beyond the catalogue stores RUEDA_k alone.
      if (!marcada || orden_guardado_[k - 1] > 0) {
        t.Campo(CampoPosicion("S_LOCALIZACION_", k)).Clear();
        t.Campo(CampoPosicion("COD_LOCA_", k)).Clear();
      }
    }
  }
  t->Post();
  if (modo_ == 1) {
    const int dado = Entero(t.Campo("CODIGO"));
    // Another workstation may have taken the reserved code: the staged lines follow.
    calc::ReclaveDocumentoNuevo(ctx_, *edicion_, rueda_, dado, {"Matricula", vehiculo_.Codigo});
    rueda_ = dado;
  }
  const double mob = SumaLineas(ctx_, *edicion_, "HorasRepRuedas", rueda_, vehiculo_.Codigo);
  const double mat = SumaLineas(ctx_, *edicion_, "RepuRuedas", rueda_, vehiculo_.Codigo);
  if (!t->Locate("CODIGO", rueda_)) throw std::runtime_error("Tyre job not found");
  t->Edit();
  t.Campo("TOTAL_MOB").SetAsFloat(mob);
  t.Campo("TOTAL_MAT").SetAsFloat(mat);
  t.Campo("TOTAL").SetAsFloat(mob + mat);
  t->Post();
  Paso("registro");
  if (modo_ != 1) return;
  const int tocadas = SustituirRuedas(
      ctx_, {vehiculo_.Codigo, rueda_, Datos.Kilometros, Datos.Horas, Datos.Observaciones.trimmed()});
  if (tocadas > 0) {
    // The new job's notes went into the history rows of the tyres it replaced.
    if (!t->Locate("CODIGO", rueda_)) throw std::runtime_error("Tyre job not found");
    t->Edit();
    t.Campo("OBSERVACIONES").Clear();
    t->Post();
  }
  Paso("sustitucion");
}

bool TEditorRuedas::Aceptar() {
  if (!edicion_) return false;
  if (modo_ == 3) {
    if (!kit::AceptarEliminacion(QStringLiteral("¿Desea ELIMINAR el registro actual?"),
                                 [this] { return BorrarRueda(ctx_, rueda_, TrasPaso); }, escritas_)) {
      return false;
    }
    aceptado_ = true;
    ctx_.estado->DialogoAceptado = true;
    return true;
  }
  if (!AceptarHabilitado()) return false;
  edicion_->AntesDelStock = [this] { GuardarRueda(); };
  edicion_->TrasPasoStock = [this] {
    Paso("stock");
    if (Datos.Kilometros != vehiculo_.Kilometros || Datos.Horas != vehiculo_.TotalHoras) {
      calc::ActualizarContadorVehiculo(ctx_, "Ruedas", rueda_, vehiculo_.Codigo, vehiculo_.ControlMantto,
                                       "Kilometros", "Horas", ctx_.estado->PantallaActual);
      Paso("contadores");
      calc::CalcularProxManttoVehiculo(ctx_, vehiculo_.Codigo, true, ctx_.estado->FiltroVehiculos);
    }
    Paso("avisos");
  };
  // Rolled back on a failure: the reserved code and the journals stand as before.
  if (!kit::AceptarDocumento(*edicion_, rueda_, escritas_)) return false;
  escritas_.insert({"Ruedas", "HistoRuedas", "HistoHorRepRuedas", "HistoRepuRuedas", "HistoMatriculas", "Matriculas",
                    "QMantto", "QManttoPdte"});
  aceptado_ = true;
  ctx_.estado->DialogoAceptado = true;
  return true;
}

bool TEditorRuedas::Cancelar() { return kit::CancelarEdicion(edicion_.get(), edicion_ && HayCambios(), escritas_); }

bool TEditorRuedas::Escape() { return kit::EscaparEdicion(edicion_.get(), escritas_); }

kit::TPropietario TEditorRuedas::Propietario() const {
  return {"MATRICULA", vehiculo_.Codigo, "S_MATRICULA", vehiculo_.Matricula};
}

}  // namespace ruedas
