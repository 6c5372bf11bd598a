#include "app/breakdowns/editor_averias.h"

#include <initializer_list>
#include <set>
#include <stdexcept>

#include "app/calc/contadores.h"
#include "app/calc/prox_mantto_vehiculo.h"
#include "app/calc/salidas_repuestos.h"
#include "app/calc/stock_repuestos.h"
#include "app/kit/borrar_documento.h"
#include "common/excepciones.h"
#include "common/mensajes.h"

namespace averias {

using calc::Entero;
using calc::Numero;
using calc::TBase;
using calc::TConsulta;
using calc::TTabla;

namespace {

const std::string kGrupos = "GrupoAveriaRealizada";

// The breakdown's rows of this vehicle in every staged table.
calc::TFilasPropietario FilasVehiculoAveria(int vehiculo) { return {"Matricula", vehiculo}; }

std::optional<QString> NombrePorCodigo(const calc::CalcContext& ctx, const std::string& tabla,
                                       const std::string& campo, int codigo) {
  TConsulta q(ctx, TBase::Principal, {"Select " + campo + " Into Memory DbNombre from " + tabla, "Where Codigo = :c"});
  q.Param("c").SetAsInteger(codigo);
  q.Abrir();
  if (q.q().IsEmpty()) return std::nullopt;
  return calc::Texto(q.Campo(campo));
}

// The breakdown's lines of this vehicle in a table, as this session sees
// them: committed rows and those it staged; rows another workstation is
// adding under the same reserved code are not this breakdown's.
class TSumasLineas {
 public:
  TSumasLineas(const calc::CalcContext& ctx, const calc::TEdicionDocumento& edicion, int averia, int vehiculo)
      : ctx_(ctx), edicion_(edicion), averia_(averia), vehiculo_(vehiculo) {}

  double Suma(const std::string& tabla, std::initializer_list<const char*> campos) const {
    std::set<int> propias;
    for (const auto& anotada : edicion_.LineasAnotadas()) {
      if (anotada.tabla->detalle == tabla) propias.insert(anotada.linea);
    }
    TConsulta q(ctx_, TBase::Principal,
                {"Select * Into Memory DbSuma from " + tabla, "Where Cod_Averia = :a and Matricula = :v"});
    q.Param("a").SetAsInteger(averia_);
    q.Param("v").SetAsInteger(vehiculo_);
    double suma = 0;
    for (q.Abrir(); !q.q().Eof(); q.q().Next()) {
      if (calc::Texto(q.Campo("ACCION")).trimmed() == "A" && !propias.count(Entero(q.Campo("CODIGO")))) continue;
      for (const char* campo : campos) suma += Numero(q.Campo(campo));
    }
    return suma;
  }

 private:
  const calc::CalcContext& ctx_;
  const calc::TEdicionDocumento& edicion_;
  int averia_, vehiculo_;
};

}  // namespace

TVehiculoAveria LeerVehiculoAveria(const calc::CalcContext& ctx, int vehiculo) {
  TConsulta q(ctx, TBase::Principal, {"Select * Into Memory DbVehi from Matriculas", "Where Codigo = :c"});
  q.Param("c").SetAsInteger(vehiculo);
  q.Abrir();
  if (q.q().IsEmpty()) throw std::runtime_error("Vehicle " + std::to_string(vehiculo) + " not found");
  TVehiculoAveria v;
  v.Codigo = vehiculo;
  v.Matricula = calc::Texto(q.Campo("MATRICULA"));
  v.CodUnidad = calc::Texto(q.Campo("COD_UNIDAD"));
  v.Empresa = Entero(q.Campo("EMPRESA"));
  v.SEmpresa = calc::Texto(q.Campo("S_EMPRESA"));
  v.Estado = calc::Texto(q.Campo("ESTADO_VEHI"));
  v.ControlMantto = Entero(q.Campo("CONTROL_MANTTO"));
  v.Kilometros = Entero(q.Campo("KILOMETROS"));
  v.TotalHoras = Numero(q.Campo("TOTAL_HORAS"));
  return v;
}

const calc::TTipoDocumento& TipoEdicionAverias() {
  static const calc::TTipoDocumento& tipo = calc::TipoDocumento("Averias");
  return tipo;
}

void AjustarEstadoVehiculo(const calc::CalcContext& ctx, int vehiculo) {
  TConsulta abiertas(ctx, TBase::Principal,
                     {"Select Codigo Into Memory DbAbiertas from Averias", "Where Matricula = :v and Estado_Aver = 0"});
  abiertas.Param("v").SetAsInteger(vehiculo);
  abiertas.Abrir();
  const bool abierta = !abiertas.q().IsEmpty();
  TTabla t(ctx, TBase::Principal, "Matriculas");
  if (!t->Locate("CODIGO", vehiculo)) throw std::runtime_error("Vehicle " + std::to_string(vehiculo) + " not found");
  const QString estado = calc::Texto(t.Campo("ESTADO_VEHI"));
  QString nuevo = estado;
  if (estado != "4") {
    if (abierta) {
      nuevo = "2";
    } else if (estado == "2") {
      nuevo = "0";
    }
  }
  if (nuevo == estado) return;
  t->Edit();
  t.Campo("ESTADO_VEHI").SetAsString(calc::Ansi(nuevo));
  t->Post();
}

// ---- Delete ------------------------------------------------------------------------

calc::TTablasEscritas BorrarAveria(const calc::CalcContext& ctx, int averia,
                                   const std::function<void(const std::string&)>& paso) {
  const bool borrada = kit::BorrarDocumento(ctx, TipoEdicionAverias(), "Averias", averia, "MATRICULA", paso,
                                            [&](int vehiculo) {
                                              AjustarEstadoVehiculo(ctx, vehiculo);
                                              if (paso) paso("estado");
                                            });
  if (!borrada) return {};
  return {"Averias", "HorasRepAver", "RepuAverias", "RepExterna", kGrupos, "Matriculas", "StockRep", "StockMinRep",
          "SalidaRep"};
}

// ---- Editor --------------------------------------------------------------------------

TEditorAverias::TEditorAverias(const calc::CalcContext& ctx, int modo, int vehiculo, int averia)
    : ctx_(ctx), modo_(modo), averia_(averia) {
  vehiculo_.Codigo = vehiculo;
}

TEditorAverias::~TEditorAverias() = default;

void TEditorAverias::Mostrar() {
  static const QString kErrores[] = {QStringLiteral("Error al intentar AÑADIR registro."),
                                     QStringLiteral("Error al intentar EDITAR registro."),
                                     QStringLiteral("Error al intentar ELIMINAR registro.")};
  const QString& error = kErrores[modo_ == 1 ? 0 : modo_ == 2 ? 1 : 2];
  try {
    vehiculo_ = LeerVehiculoAveria(ctx_, vehiculo_.Codigo);
    const QString cabecera = vehiculo_.Matricula + " / " + vehiculo_.CodUnidad;
    if (modo_ == 1) {
      averia_ = calc::ReservarCodigo(ctx_, "Averias");
      edicion_ = std::make_unique<calc::TEdicionDocumento>(ctx_, TipoEdicionAverias(), averia_, true);
      Datos.FechaInicio = ctx_.Hoy();
      if (vehiculo_.ControlMantto != 1) Datos.Kilometros = vehiculo_.Kilometros;
      if (vehiculo_.ControlMantto != 0) Datos.Horas = vehiculo_.TotalHoras;
      titulo_ = "Añadir Avería - " + cabecera;
      return;
    }
    TConsulta q(ctx_, TBase::Principal, {"Select * Into Memory DbAveria from Averias", "Where Codigo = :c"});
    q.Param("c").SetAsInteger(averia_);
    q.Abrir();
    if (q.q().IsEmpty()) throw std::runtime_error("Breakdown not found");
    edicion_ = std::make_unique<calc::TEdicionDocumento>(ctx_, TipoEdicionAverias(), averia_, false);
    Datos.NumPedido = calc::Texto(q.Campo("NUM_PEDIDO"));
    Datos.FechaInicio = calc::Fecha(q.Campo("FECHAINICIO"));
    Datos.FechaFin = calc::Fecha(q.Campo("FECHAFIN"));
    Datos.GarantiaRep = calc::Fecha(q.Campo("GARANTIA_REP"));
    Datos.Kilometros = Entero(q.Campo("KILOMETROS"));
    Datos.Horas = Numero(q.Campo("HORAS"));
    Datos.Factura = calc::Texto(q.Campo("FACTURA"));
    Datos.Albaran = calc::Texto(q.Campo("ALBARAN"));
    Datos.Anverso = calc::Texto(q.Campo("ANVERSO"));
    Datos.Reverso = calc::Texto(q.Campo("REVERSO"));
    Datos.Averia = calc::Texto(q.Campo("AVERIA"));
    Datos.Reparacion = calc::Texto(q.Campo("REPARACION"));
    Datos.Observaciones = calc::Texto(q.Campo("OBSERVACIONES"));
    // A stored choice no longer in its catalogue leaves that choice empty.
    ElegirTaller(Entero(q.Campo("TALLER")));
    ElegirConductor(Entero(q.Campo("CONDUCTOR")));
    ElegirServicio(Entero(q.Campo("SERVICIO")));
    foto_ = Datos;
    grupos_foto_ = Grupos().size();
    titulo_ = (modo_ == 2 ? "Editar Avería - " : "Eliminar Avería - ") + cabecera;
  } catch (...) {
    common::tExcepcion::Registrar(std::current_exception(), error);
  }
}

void TEditorAverias::ElegirTaller(int taller) {
  const auto nombre = taller > 0 ? NombrePorCodigo(ctx_, "Talleres", "TALLER", taller) : std::nullopt;
  Datos.Taller = nombre ? taller : 0;
  Datos.STaller = nombre ? nombre->left(40) : QString();
}

void TEditorAverias::ElegirConductor(int conductor) {
  const auto nombre = conductor > 0 ? NombrePorCodigo(ctx_, "Conductores", "CONDUCTOR", conductor) : std::nullopt;
  Datos.Conductor = nombre ? conductor : 0;
  Datos.SConductor = nombre ? nombre->left(40) : QString();
}

void TEditorAverias::ElegirServicio(int servicio) {
  const auto nombre = servicio > 0 ? NombrePorCodigo(ctx_, "Servicios", "SERVICIO", servicio) : std::nullopt;
  Datos.Servicio = nombre ? servicio : 0;
  Datos.SServicio = nombre ? nombre->left(60) : QString();
}

bool TEditorAverias::SalirFechaFin() const { return kit::ComprobarFechaSalida(Datos.FechaInicio, Datos.FechaFin); }

std::vector<TGrupoAveria> TEditorAverias::Grupos() const {
  TConsulta q(ctx_, TBase::Principal,
              {"Select * Into Memory DbGrupos from " + kGrupos, "Where Cod_Averia = :a and Matricula = :v",
               "Order By Codigo"});
  q.Param("a").SetAsInteger(averia_);
  q.Param("v").SetAsInteger(vehiculo_.Codigo);
  std::vector<TGrupoAveria> filas;
  for (q.Abrir(); !q.q().Eof(); q.q().Next()) {
    filas.push_back({Entero(q.Campo("CODIGO")), Entero(q.Campo("GRUPO_AVERIA")), calc::Texto(q.Campo("S_GRUPO_AVERIA"))});
  }
  return filas;
}

bool TEditorAverias::AnadirGrupo(int grupo) {
  if (!edicion_ || modo_ == 3) return false;
  const auto nombre = NombrePorCodigo(ctx_, "GrupoAverias", "GRUPO", grupo);
  if (!nombre) return false;
  for (const TGrupoAveria& g : Grupos()) {
    if (g.Grupo == grupo) {
      common::MostrarMensaje(QStringLiteral("Atención"), QStringLiteral("El Grupo de Avería ya existe"),
                             common::TipoMensaje::Atencion);
      return false;
    }
  }
  TTabla t(ctx_, TBase::Principal, kGrupos);
  t->Append();
  t.Campo("MATRICULA").SetAsInteger(vehiculo_.Codigo);
  t.Campo("S_MATRICULA").SetAsString(calc::Ansi(vehiculo_.Matricula.left(15)));
  t.Campo("GRUPO_AVERIA").SetAsInteger(grupo);
  t.Campo("S_GRUPO_AVERIA").SetAsString(calc::Ansi(nombre->left(40)));
  if (Datos.FechaInicio.isValid()) t.Campo("FECHA").SetAsFloat(calc::DiaMotor(Datos.FechaInicio));
  t.Campo("COD_AVERIA").SetAsInteger(averia_);
  t.Campo("ACCION").SetAsString("A");
  t.Campo("fPrueba").SetAsBoolean(calc::ValorDatosPrueba());
  t->Post();
  edicion_->AnotarLinea(kit::TablaLineas(TipoEdicionAverias(), kGrupos), Entero(t.Campo("CODIGO")),
                        calc::TAccionLinea::Anadir);
  return true;
}

bool TEditorAverias::EliminarGrupo(int fila) {
  if (!edicion_ || modo_ == 3) return false;
  if (!common::MostrarPregunta(QStringLiteral("Atención"), QStringLiteral("¿Desea borrar el Grupo seleccionado?"),
                               true, common::BotonesPregunta::SiNo, common::TipoMensaje::Confirmacion)) {
    return false;
  }
  TTabla t(ctx_, TBase::Principal, kGrupos);
  if (!t->Locate("CODIGO", fila) || Entero(t.Campo("COD_AVERIA")) != averia_ ||
      Entero(t.Campo("MATRICULA")) != vehiculo_.Codigo) {
    return false;
  }
  edicion_->AnotarLinea(kit::TablaLineas(TipoEdicionAverias(), kGrupos), fila, calc::TAccionLinea::Eliminar);
  t->Delete();
  return true;
}

bool TEditorAverias::HayCambios() const {
  if (modo_ == 1) return true;
  return !(Datos == foto_) || lineas_cambiadas_ || Grupos().size() != grupos_foto_;
}

bool TEditorAverias::AceptarHabilitado() const {
  switch (modo_) {
    case 1: return Datos.FechaInicio.isValid() && !Datos.STaller.isEmpty();
    case 2: return HayCambios() || (edicion_ && edicion_->HayCambios());
    default: return true;
  }
}

void TEditorAverias::GuardarAveria() {
  TTabla t(ctx_, TBase::Principal, "Averias");
  if (modo_ == 1) {
    t->Append();
  } else {
    if (!t->Locate("CODIGO", averia_)) throw std::runtime_error("Breakdown not found");
    t->Edit();
  }
  auto texto = [&](const char* campo, const QString& valor) { t.Campo(campo).SetAsString(calc::Ansi(valor)); };
  auto fecha = [&](const char* campo, const QDate& valor) {
    if (valor.isValid()) {
      t.Campo(campo).SetAsFloat(calc::DiaMotor(valor));
    } else {
      t.Campo(campo).Clear();
    }
  };
  t.Campo("MATRICULA").SetAsInteger(vehiculo_.Codigo);
  texto("S_MATRICULA", vehiculo_.Matricula);
  t.Campo("EMPRESA").SetAsInteger(vehiculo_.Empresa);
  texto("S_EMPRESA", vehiculo_.SEmpresa);
  texto("COD_UNIDAD", vehiculo_.CodUnidad);
  t.Campo("fPrueba").SetAsBoolean(calc::ValorDatosPrueba());
  t.Campo("TALLER").SetAsInteger(Datos.Taller);
  texto("S_TALLER", Datos.STaller);
  t.Campo("CONDUCTOR").SetAsInteger(Datos.Conductor);
  texto("S_CONDUCTOR", Datos.SConductor);
  t.Campo("SERVICIO").SetAsInteger(Datos.Servicio);
  texto("S_SERVICIO", Datos.SServicio);
  texto("NUM_PEDIDO", Datos.NumPedido);
  fecha("FECHAINICIO", Datos.FechaInicio);
  fecha("FECHAFIN", Datos.FechaFin);
  fecha("GARANTIA_REP", Datos.GarantiaRep);
  t.Campo("KILOMETROS").SetAsInteger(Datos.Kilometros);
  t.Campo("HORAS").SetAsFloat(Datos.Horas);
  texto("FACTURA", Datos.Factura);
  texto("ALBARAN", Datos.Albaran);
  texto("ANVERSO", Datos.Anverso);
  texto("REVERSO", Datos.Reverso);
  texto("AVERIA", Datos.Averia);
  texto("REPARACION", Datos.Reparacion);
  texto("OBSERVACIONES", Datos.Observaciones);
  if (Datos.FechaFin.isValid()) {
    const qint64 dias = Datos.FechaInicio.isValid() ? Datos.FechaInicio.daysTo(Datos.FechaFin) : 0;
    t.Campo("DIAS_TALLER").SetAsInteger(static_cast<int>(dias == 0 ? 1 : dias));
    t.Campo("ESTADO").SetAsString("R");
    t.Campo("ESTADO_AVER").SetAsInteger(1);
  } else {
    t.Campo("DIAS_TALLER").Clear();
    t.Campo("ESTADO").SetAsString("T");
    t.Campo("ESTADO_AVER").SetAsInteger(0);
  }
  t->Post();
  if (modo_ == 1) {
    const int dado = Entero(t.Campo("CODIGO"));
    // Another workstation may have taken the reserved code: the staged rows follow.
    calc::ReclaveDocumentoNuevo(ctx_, *edicion_, averia_, dado, FilasVehiculoAveria(vehiculo_.Codigo));
    averia_ = dado;
  }
  // The totals over all the breakdown's lines, whatever the page shows.
  const int v = vehiculo_.Codigo;
  const TSumasLineas lineas(ctx_, *edicion_, averia_, v);
  const double mob = lineas.Suma("HorasRepAver", {"TOTAL"});
  const double mat = lineas.Suma("RepuAverias", {"TOTAL"});
  const double ext = lineas.Suma("RepExterna", {"TOTAL_MOB", "TOTAL_MAT"});
  const double horas = lineas.Suma("HorasRepAver", {"HORAS_TRABAJO"}) + lineas.Suma("RepExterna", {"HORAS_TALLER"});
  if (!t->Locate("CODIGO", averia_)) throw std::runtime_error("Breakdown not found");
  t->Edit();
  t.Campo("TOTAL_MOB").SetAsFloat(mob);
  t.Campo("TOTAL_MAT").SetAsFloat(mat);
  t.Campo("TOTAL_REP_EXT").SetAsFloat(ext);
  t.Campo("TOTAL_HORAS_REP").SetAsFloat(horas);
  t.Campo("TOTAL_REP").SetAsFloat(mob + mat + ext);
  t->Post();
  AjustarEstadoVehiculo(ctx_, v);
  Paso("registro");
}

bool TEditorAverias::Aceptar() {
  if (!edicion_) return false;
  if (modo_ == 3) {
    if (!common::MostrarPregunta(QStringLiteral("Eliminar Registro"),
                                 QStringLiteral("¿Desea ELIMINAR el registro seleccionado?"), true,
                                 common::BotonesPregunta::SiNo, common::TipoMensaje::Confirmacion)) {
      return false;
    }
    try {
      escritas_ = BorrarAveria(ctx_, averia_, TrasPaso);
    } catch (...) {
      common::tExcepcion::Procesar(std::current_exception(), QStringLiteral("Error al ELIMINAR registro."));
      return false;
    }
    aceptado_ = true;
    ctx_.estado->DialogoAceptado = true;
    return true;
  }
  // No negative days in the workshop: the exit is refused before anything is written.
  if (!SalirFechaFin()) return false;
  const int reservado = averia_;
  edicion_->AntesDelStock = [this] { GuardarAveria(); };
  edicion_->TrasPasoStock = [this] {
    Paso("stock");
    calc::ActualizarContadorVehiculo(ctx_, "Averias", averia_, vehiculo_.Codigo, vehiculo_.ControlMantto,
                                     "Kilometros", "Horas", ctx_.estado->PantallaActual);
    Paso("contadores");
    calc::CalcularProxManttoVehiculo(ctx_, vehiculo_.Codigo, true, ctx_.estado->FiltroVehiculos);
    Paso("avisos");
  };
  try {
    escritas_ = edicion_->Aceptar();
  } catch (const calc::EErrorAceptar& e) {
    // Rolled back: the reserved code and the journals stand as before.
    averia_ = reservado;
    edicion_->FijarDocumento(reservado);
    common::tExcepcion::Procesar(std::make_exception_ptr(std::runtime_error(e.Causa())), QString::fromUtf8(e.what()));
    return false;
  }
  escritas_.insert({"Averias", "Matriculas", "QMantto", "QManttoPdte"});
  aceptado_ = true;
  ctx_.estado->DialogoAceptado = true;
  return true;
}

bool TEditorAverias::Cancelar() { return kit::CancelarEdicion(edicion_.get(), edicion_ && HayCambios(), escritas_); }

bool TEditorAverias::Escape() { return kit::EscaparEdicion(edicion_.get(), escritas_); }

kit::TPropietario TEditorAverias::Propietario() const {
  return {"MATRICULA", vehiculo_.Codigo, "S_MATRICULA", vehiculo_.Matricula};
}

}  // namespace averias
