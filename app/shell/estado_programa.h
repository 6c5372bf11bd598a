// The program-wide values of the fleet program: user and rights, program
// parameters, saved list filters, page codes, the shared editor state of
// the catalogue and personnel windows, and the clock every rule reads
// "today" from (tests set it).
//
// One object lives for the whole run (owned by the start-up, TPrograma);
// controllers take it by reference.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <cstdint>
#include <functional>

#include "app/shell/config.h"

namespace app::shell {

// The current user's rights, read once at start-up from BdRedUsuarios.
struct TDerechos {
  bool fCrear = false;
  bool fModificar = false;
  bool fEliminar = false;
};

// The vehicle-list filter kept in DatosLocales\Config.ini.
struct TFiltroVehiculos {
  int Empresa = 0;
  int Estado = -1;  // -1 none, 0..4 one state, 5 states 0 to 3
  QString SEstado;  // the state's caption, shown by the vehicles page
  int Tipo = 0;
  int Marca = 0;
  int Modelo = 0;
  int Localizacion = 0;
  QDate FechaMatriculaDesde;
  QDate FechaAltaDesde;
};

// The equipment-list filter kept in DatosLocales\Config.ini.
struct TFiltroEquipos {
  int Empresa = 0;
  int Estado = -1;  // -1 none, 0..2 one state, 3 states "0" and "1"
  int Tipo = 0;
  int Marca = 0;
  int Modelo = 0;
  int Localizacion = 0;
  QString SEstado;  // the state's caption, shown in the page's hint
  QDate FechaDel;   // registration dates (FECHA_ALTA) from and to; invalid: none
  QDate FechaAl;
};

// The saved personnel filter.
struct TCriteriosPersonal {
  int Empresa = 0;
  int Estado = -1;
  int Cargo = 0;
  QString NombreCargo;
};

// Where "now" comes from; the default reads the system clock.
class TReloj {
 public:
  using Fuente = std::function<QDateTime()>;
  TReloj() = default;
  explicit TReloj(Fuente fuente) : fuente_(std::move(fuente)) {}
  QDateTime Ahora() const { return fuente_ ? fuente_() : QDateTime::currentDateTime(); }
  QDate Hoy() const { return Ahora().date(); }
  // A fixed day (at noon) from now on.
  void Fijar(const QDate& dia);
  void EstablecerFuente(Fuente fuente) { fuente_ = std::move(fuente); }

 private:
  Fuente fuente_;
};

struct TEstadoPrograma {
  TReloj Reloj;

  // ---- User
  QString sUsuario;  // the name the user connected with (BdRedUsuarios.sUsuario)
  TDerechos Derechos;
  bool fCrear() const { return Derechos.fCrear; }
  bool fModificar() const { return Derechos.fModificar; }
  bool fEliminar() const { return Derechos.fEliminar; }

  // ---- Parameters
  TConfig Config;
  QDate Fecha_Parametros;  // BdRedConfig: the day of the last daily update

  // ---- Folders (no trailing separator)
  QString CarpetaPrograma;
  QString RutaDatos() const;           // <program>/Datos
  QString RutaDatosLocales() const;    // <program>/DatosLocales
  QString RutaImagenes() const;        // <program>/Imagenes
  QString RutaTemp() const;            // <program>/Temp
  QString RutaConfigIni() const;       // <program>/DatosLocales/Config.ini

  // ---- Saved list filters
  TFiltroVehiculos FiltroVehiculos;
  TFiltroEquipos FiltroEquipos;

  // ---- Page codes
  std::uint8_t PantallaActual = 0;
  std::uint8_t PantallaAnterior = 0;
  std::uint8_t ModuloActual = 0;
  std::uint8_t PantallaEquiActual = 0;
  int CodigoVehiculoActual = 0;

  // ---- Shared editor state of the catalogue and personnel windows
  bool DialogoAceptado = false;
  std::uint8_t ModoEdicion = 0;  // 1 add, 2 edit, 3 delete
  bool RegistroAnadido = false;
  bool RegistroEditado = false;
  bool RegistroEliminado = false;
  bool ModoTablaAuxiliar = false;  // a catalogue list opened as a picker
  QString NombreAnterior;
  double TipoAnterior = 0;
  bool MantenerAviso = false;
  int CodigoPersonaActual = 0;
  TCriteriosPersonal CriteriosPersonal;

  // ---- Backup values read from Config and BdRedConfig
  QString CarpetaCopiaSeg;
  QString NombreCopiaSeg;
  QString CarpetaUltimaCopia;
  QString NombreUltimaCopia;
  QDateTime FechaUltimaCopia;
  bool CopiaRealizada = false;
  bool OperacionCancelada = false;
  bool RestaurandoLocales = false;

  // The title every report header prints.
  static QString VersionPrograma();  // "V9.37"
  static QString TituloInforme();    // "Garvento Multiusuario V9.37"
  // The sample-data flag of rows the program appends: false, only the
  // sample rows of a new installation carry it.
  static bool ValorDatosPrueba() { return false; }
};

// ModoTablaAuxiliar set while a catalogue list is shown as a picker, cleared
// also when the list fails.
class TModoTablaAuxiliar {
 public:
  explicit TModoTablaAuxiliar(TEstadoPrograma& estado) : estado_(estado) { estado_.ModoTablaAuxiliar = true; }
  ~TModoTablaAuxiliar() { estado_.ModoTablaAuxiliar = false; }
  TModoTablaAuxiliar(const TModoTablaAuxiliar&) = delete;
  TModoTablaAuxiliar& operator=(const TModoTablaAuxiliar&) = delete;

 private:
  TEstadoPrograma& estado_;
};

}  // namespace app::shell
