#include "app/shell/actualizacion_diaria.h"

#include <optional>

#include "app/shell/abrir_tablas.h"
#include "app/shell/campos.h"
#include "app/shell/cargar_configuracion.h"
#include "app/shell/eventos_suspendidos.h"
#include "app/shell/lineas_sin_vehiculo.h"
#include "app/shell/opciones_config.h"
#include "app/shell/programa.h"
#include "app/shell/tabla_abierta.h"
#include "common/barra_progreso.h"
#include "common/util_sistema.h"
#include "engine/core/errors.h"
#include "engine/sql/datasets/engine_query.h"

namespace app::shell {
namespace {

// The progress window and counter of the update; closed and reset on every
// exit path.
class TProgresoActualizacion {
 public:
  explicit TProgresoActualizacion(TPrograma& programa) {
    common::ContadorProgreso = 0;
    if (programa.AbrirProgreso) ventana_ = programa.AbrirProgreso();
  }
  ~TProgresoActualizacion() { common::ContadorProgreso = 0; }
  TProgresoActualizacion(const TProgresoActualizacion&) = delete;
  TProgresoActualizacion& operator=(const TProgresoActualizacion&) = delete;

 private:
  std::shared_ptr<void> ventana_;
};

// Holds a table's edit error handler aside (the lock attempt answers for
// itself instead of asking the user).
class TSinErrorEdicion {
 public:
  explicit TSinErrorEdicion(engine::TDataSet& d) : d_(d) { std::swap(guardado_, d_.OnEditError); }
  ~TSinErrorEdicion() { d_.OnEditError = std::move(guardado_); }
  TSinErrorEdicion(const TSinErrorEdicion&) = delete;
  TSinErrorEdicion& operator=(const TSinErrorEdicion&) = delete;

 private:
  engine::TDataSet& d_;
  engine::TDataSet::TErrorEvent guardado_;
};

// Holds a dataset's bound controls back for its lifetime.
class TControlesDesactivados {
 public:
  explicit TControlesDesactivados(engine::TDataSet& d) : d_(d) { d_.DisableControls(); }
  ~TControlesDesactivados() { d_.EnableControls(); }
  TControlesDesactivados(const TControlesDesactivados&) = delete;
  TControlesDesactivados& operator=(const TControlesDesactivados&) = delete;

 private:
  engine::TDataSet& d_;
};

// The table's edits take their lock with their post for its lifetime.
class TBloqueoAlGrabar {
 public:
  explicit TBloqueoAlGrabar(engine::TEngineTable& t) : t_(t) { t_.SetLockAtPost(true); }
  ~TBloqueoAlGrabar() { t_.SetLockAtPost(false); }
  TBloqueoAlGrabar(const TBloqueoAlGrabar&) = delete;
  TBloqueoAlGrabar& operator=(const TBloqueoAlGrabar&) = delete;

 private:
  engine::TEngineTable& t_;
};

// A vehicle's derived values as its record gives them today.
struct TValoresDerivados {
  QString anios_vida, tipo_mantto, remolque;
  double vida_util = 0;

  bool IgualesA(engine::TDataSet& m) const {
    engine::TField& vida = m.FieldByName("VIDA_UTIL");
    return TextoDe(m.FieldByName("ANIOS_VIDA")) == anios_vida &&
           TextoDe(m.FieldByName("S_TIPO_MANTTO")) == tipo_mantto &&
           TextoDe(m.FieldByName("S_REMOLQUE")) == remolque && !vida.IsNull() && vida.AsFloat() == vida_util;
  }
  void Poner(engine::TDataSet& m) const {
    PonerTexto(m.FieldByName("ANIOS_VIDA"), anios_vida);
    PonerTexto(m.FieldByName("S_TIPO_MANTTO"), tipo_mantto);
    PonerTexto(m.FieldByName("S_REMOLQUE"), remolque);
    m.FieldByName("VIDA_UTIL").SetAsFloat(vida_util);
  }
};

TValoresDerivados ValoresDerivados(engine::TDataSet& m, const QDate& hoy) {
  TValoresDerivados v;
  const QDate fecha = FechaDe(m.FieldByName("FECHA_MATRICULA"));
  v.anios_vida = fecha.isValid() ? QString::number(common::AniosEntre(fecha, hoy)) : QString();
  v.tipo_mantto = TextoTipoMantto(m.FieldByName("TIPO_MANTTO").AsInteger());
  v.remolque = m.FieldByName("REMOLQUE").AsBoolean() ? "SI" : "NO";
  const double anos = m.FieldByName("ANOS_VIDA").AsFloat();
  if (m.FieldByName("KILOMETROS").AsInteger() >= 1)
    v.vida_util = m.FieldByName("KM_ANO").AsFloat() * anos;
  else if (m.FieldByName("TOTAL_HORAS").AsFloat() > 0)
    v.vida_util = m.FieldByName("HORAS_ANO").AsFloat() * anos;
  return v;
}

// The vehicles whose stored derived values are not today's (by code) and
// the fleet's size, found in one read of the fleet (a block of records per
// request over a network, not one per vehicle).
struct TVehiculosDesfasados {
  std::vector<int> codigos;
  std::size_t flota = 0;
};
TVehiculosDesfasados VehiculosDesfasados(TBasesDatos& bases, const QDate& hoy) {
  engine::TEngineQuery q;
  q.SetSessionName(bases.Nombres().Sesion);
  q.SetDatabaseName(bases.Nombres().Base);
  q.SQL().Add(
      "Select CODIGO, FECHA_MATRICULA, TIPO_MANTTO, REMOLQUE, ANOS_VIDA, KILOMETROS, KM_ANO, TOTAL_HORAS, HORAS_ANO, "
      "ANIOS_VIDA, S_TIPO_MANTTO, S_REMOLQUE, VIDA_UTIL Into Memory DbVidaVehi from Matriculas");
  q.Open();
  TVehiculosDesfasados d;
  for (q.First(); !q.Eof(); q.Next()) {
    ++d.flota;
    if (!ValoresDerivados(q, hoy).IgualesA(q)) d.codigos.push_back(q.FieldByName("CODIGO").AsInteger());
  }
  return d;
}

// Runs the update while holding the BdRedConfig record.
TResultadoActualizacion ConBloqueo(TPrograma& programa) {
  TBasesDatos& bases = programa.Bases;
  TEstadoPrograma& estado = programa.Estado;
  TTablaAbierta config(bases.Tabla("TblBdRedConfig"));
  {
    TSinErrorEdicion sin_pregunta(*config);
    try {
      if (config->IsEmpty()) {
        config->Append();
      } else {
        config->First();
        config->Edit();
      }
    } catch (const engine::EEngineError& e) {
      if (e.ErrorCode() == 10258 || e.ErrorCode() == 10241) return TResultadoActualizacion::Bloqueada;
      throw;
    }
  }
  try {
    // Read again under the lock: another workstation may have just done it.
    estado.Fecha_Parametros = FechaDe(config->FieldByName("Fecha_Parametros"));
    if (!HayQueActualizar(estado)) {
      config->Cancel();
      return TResultadoActualizacion::YaHecha;
    }
    ActualizarBasesDatos(programa);
    const QDate hoy = estado.Reloj.Hoy();
    PonerFecha(config->FieldByName("Fecha_Parametros"), hoy);
    config->Post();
    estado.Fecha_Parametros = hoy;
    return TResultadoActualizacion::Hecha;
  } catch (...) {
    try {
      config->Cancel();
    } catch (...) {
    }
    throw;
  }
}

}  // namespace

bool HayQueActualizar(const TEstadoPrograma& estado) {
  return !estado.Fecha_Parametros.isValid() || estado.Reloj.Hoy() > estado.Fecha_Parametros;
}

void ActualizarBasesDatos(TPrograma& programa) {
  TBasesDatos& bases = programa.Bases;
  bases.RegistrarPassword(programa.Claves.Tablas);
  TProgresoActualizacion progreso(programa);
  CargarConfiguracion(bases, programa.Estado);
  common::AvanzarProgreso();
  IPasosActualizacion* pasos = programa.Servicios.Pasos.get();
  if (pasos != nullptr) {
    {
      TTablaAbierta config(bases.Tabla("TblConfig"));
      pasos->ActualizarTablas(*config);
    }
    const auto paso = [](auto&& accion) {
      accion();
      common::AvanzarProgreso();
    };
    paso([&] { pasos->ComprobarAnioActual(); });
    paso([&] { pasos->CalcularProxManttoVehiculos(); });
    paso([&] { pasos->CalcularProxManttoEquipos(); });
    paso([&] { pasos->CaducidadControlesVehiculos(); });
    paso([&] {
      bases.Tabla("TblCaducaEpi").EmptyTable();
      pasos->CaducidadEpi();
    });
    paso([&] { pasos->CaducidadControlEqui(); });
    paso([&] { pasos->AvisosDepositosCombus(); });
    paso([&] { pasos->CaducidadPermisoConducir(); });
    paso([&] { pasos->CaducidadTarjetaTacografo(); });
    paso([&] { pasos->CaducidadDescargaTarjeta(); });
    paso([&] { pasos->CaducidadPuntosCarne(); });
    paso([&] { pasos->CaducidadCap(); });
    paso([&] { pasos->CaducidadAdr(); });
    paso([&] { pasos->CaducidadContrato(); });
  }
  ActualizarDatosVehiculos(bases, programa.Estado.Reloj.Hoy());
  BorrarLineasSinVehiculo(bases);
  common::AvanzarProgreso();
  programa.Estado.PantallaActual = programa.Estado.ModuloActual;
}

void ActualizarDatosVehiculos(TBasesDatos& bases, const QDate& hoy) {
  engine::TEngineTable& matriculas = bases.Tabla("TblMatriculas");
  TTablaAbierta abierta(matriculas);
  // A vehicle whose values are already today's is neither locked nor
  // written: from the second day on most of the fleet is left as it is.
  const TVehiculosDesfasados desfasados = VehiculosDesfasados(bases, hoy);
  if (desfasados.codigos.empty()) return;
  TEventosSuspendidos sin_refrescos(matriculas);
  TControlesDesactivados sin_controles(matriculas);
  const engine::TBookmark marca = matriculas.GetBookmark();
  const auto editar = [&] {
    matriculas.Edit();
    try {
      ValoresDerivados(matriculas, hoy).Poner(matriculas);
      matriculas.Post();
    } catch (...) {
      matriculas.Cancel();
      throw;
    }
  };
  // The values come from the record as read; the post locks it and writes
  // only while it is still stored so (one request per vehicle over a
  // network). One another workstation changed meanwhile is edited again
  // the usual way: locked, read as stored now, written.
  std::optional<TBloqueoAlGrabar> al_grabar(std::in_place, matriculas);
  const auto poner = [&] {
    try {
      editar();
    } catch (const engine::EEngineError& e) {
      if (e.ErrorCode() != engine::ENGINE_KEYORRECDELETED) throw;
      al_grabar.reset();
      editar();
      al_grabar.emplace(matriculas);
    }
  };
  // A search costs a few requests, a step of a walk about one: many stale
  // vehicles (the first update of a fleet) are met by one walk.
  if (desfasados.codigos.size() * 8 > desfasados.flota) {
    for (matriculas.First(); !matriculas.Eof(); matriculas.Next()) {
      if (!ValoresDerivados(matriculas, hoy).IgualesA(matriculas)) poner();
    }
  } else {
    for (const int codigo : desfasados.codigos) {
      // Gone meanwhile, or hidden by the table's own filter: left alone.
      if (matriculas.Locate("CODIGO", engine::TValue(codigo))) poner();
    }
  }
  if (!marca.empty() && matriculas.BookmarkValid(marca)) matriculas.GotoBookmark(marca);
}

TResultadoActualizacion ActualizacionDiaria(TPrograma& programa) {
  if (programa.Estado.fModificar()) return ConBloqueo(programa);

  if (!programa.Claves.Aplicacion) return TResultadoActualizacion::SinCuentaAplicacion;
  ConectarComo(programa.Bases, programa.Conexion, kUsuarioAplicacion, *programa.Claves.Aplicacion);
  std::exception_ptr fallo;
  TResultadoActualizacion resultado = TResultadoActualizacion::Hecha;
  IPasosActualizacion* pasos = programa.Servicios.Pasos.get();
  try {
    if (pasos != nullptr) pasos->AbrirTablasAvisos();
    resultado = ConBloqueo(programa);
    if (pasos != nullptr) pasos->CerrarTablasAvisos();
  } catch (...) {
    fallo = std::current_exception();
  }
  // Back to the user's own account, whatever happened.
  ConectarComo(programa.Bases, programa.Conexion, programa.Credenciales.Usuario, programa.Credenciales.Password);
  AbrirTablasVehi(programa.Bases);
  if (fallo) std::rethrow_exception(fallo);
  return resultado;
}

}  // namespace app::shell
