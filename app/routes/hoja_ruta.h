// The route sheet editor's rules: one sheet (HojasRuta) of one vehicle with
// its itinerary, expense and route fuel lines, added, edited or deleted.
//
// The sheet's own values stay in the controller until Aceptar. The lines
// are written to their tables as their dialogs accept them, flagged
// (ACCION) and journalled through one editing session of the document kind
// "Rutas"; a new sheet's lines carry the code reserved when the editor
// opened.
//
// Aceptar (add, edit) is one transaction: the file number checked again,
// the sheet posted with its vehicle texts, a new sheet's lines re-keyed to
// the code its post received, each journalled fuel row carried into its
// refuelling record, issue and tank stock (from its state at opening to its
// state now), the itinerary lines' copies of the sheet's values, the money
// totals, the vehicle's and trailer's kilometres (only upwards; a changed
// trailer gives back the distance it had), the vehicle's last route, the
// flags of this session's lines and the next maintenance. A failure writes
// nothing and keeps the journal for another try or Cancel.
//
// Cancelar undoes only what this session journalled: added lines go,
// edited lines get their values back, deleted lines come back (a fuel row
// under a new code, its refuelling record and issue following it).
//
// Eliminar (delete mode) removes, in one transaction, the sheet with its
// lines, their refuelling records and issues, giving the issued fuel back
// to the tanks; kilometres stay.
#pragma once

#include <QDate>
#include <QString>
#include <QTime>
#include <functional>
#include <optional>
#include <string>

#include "app/calc/calc_context.h"
#include "app/calc/calc_datos.h"
#include "app/calc/edicion_documento.h"
#include "app/fuel/salida_combus.h"
#include "app/routes/lineas_ruta.h"
#include "app/warehouse/modo_edicion.h"

namespace routes {

using warehouse::TModoEdicion;

inline constexpr const char* kExpedienteExiste = "El Nº de Expediente ya existe";
inline constexpr const char* kKmFinMenores = "Los kilómetros finales son menores que los kilómetros iniciales";
inline constexpr const char* kKmRemolqueMenores =
    "Los kilómetros finales del Remolque son menores que los iniciales";
// (sic) the message users of the program know.
inline constexpr const char* kFechaLlegadaMenor = "La fecha de llagada es menor que la fecha de salida";

struct TDatosHoja {
  QString expediente;
  int conductor = 0;
  QString s_conductor;
  int servicio = 0;
  QString s_servicio;
  int remolque = 0;  // the trailer's Remolques.COD_MATRI; 0 none
  QString s_remolque;
  QDate fecha_sale, fecha_llega;
  QTime hora_sale, hora_llega;
  std::optional<int> km_inicio, km_fin, km_ini_remol, km_fin_remol;
  QString itinerario, operarios, observaciones, anverso, reverso;
  bool operator==(const TDatosHoja&) const = default;
};

// The result of Aceptar: done, or refused with a message for the user
// ("Atención"); other failures raise calc::EErrorAceptar.
struct TResultadoRuta {
  bool hecho = false;
  QString mensaje;
};

class TEdicionHojaRuta {
 public:
  // vehiculo: Matriculas.CODIGO; codigo: the sheet (edit, delete). A vehicle
  // or sheet that does not exist raises.
  TEdicionHojaRuta(const calc::CalcContext& ctx, TModoEdicion modo, int vehiculo, int codigo = 0);
  TEdicionHojaRuta(const TEdicionHojaRuta&) = delete;
  TEdicionHojaRuta& operator=(const TEdicionHojaRuta&) = delete;

  TModoEdicion Modo() const { return modo_; }
  // The sheet's code (the reserved one until a new sheet is accepted).
  int Codigo() const { return codigo_; }
  int Vehiculo() const { return vehiculo_.codigo; }
  const fuel::TDatosVehiculo& DatosVehiculo() const { return vehiculo_; }
  TDatosHoja& Datos() { return datos_; }
  const TDatosHoja& Datos() const { return datos_; }
  // "Añadir Ruta", "Editar Ruta", "Eliminar Ruta".
  QString Titulo() const;

  // ---- Field rules
  // The trailer chosen: its start reading from the trailer's kilometres,
  // its end one so that it runs the vehicle's distance when that is known.
  bool ElegirRemolque(int cod_matri);
  void QuitarRemolque();
  // A completed departure date also becomes the return date, which the
  // user then changes as needed.
  void FijarFechaSale(const QDate& fecha);
  // The return date left: the message when it is before the departure.
  QString SalirFechaLlega() const;
  // The end reading left: the message when it is below the start one.
  QString SalirKmFin() const;
  QString SalirKmFinRemolque() const;
  std::optional<int> Recorrido() const;
  std::optional<int> RecorridoRemolque() const;
  // A non-empty file number used by another sheet.
  bool ExisteExpediente() const;

  // Add: a driver and a departure date; edit: something changed; delete:
  // always.
  bool PuedeAceptar() const;
  // The sheet's values or its lines changed (Cancel asks first).
  bool HayCambios() const;

  // ---- Lines (not in delete mode); each returns the line's code.
  // A new itinerary line's defaults: the sheet's readings and service.
  TLineaItinerario ItinerarioNuevo() const;
  // A line whose end is beyond the sheet's moves the sheet's end there; an
  // added line also sets a trailer's end to the trailer's start plus the
  // line's distance.
  int AnadirItinerario(const TLineaItinerario& linea);
  void EditarItinerario(int codigo, const TLineaItinerario& linea);
  void EliminarItinerario(int codigo);
  int AnadirGasto(const TLineaGasto& linea);
  void EditarGasto(int codigo, const TLineaGasto& linea);
  void EliminarGasto(int codigo);
  // Fuel rows: the voucher (vouchers mode) or the tank's stock is checked
  // first; the message when refused (nothing written), else empty.
  QString AnadirCombus(const TLineaCombusRuta& linea, int* codigo = nullptr);
  QString EditarCombus(int codigo, const TLineaCombusRuta& linea);
  void EliminarCombus(int codigo);

  // Saves (add, edit) or deletes (delete mode; the caller asked first).
  TResultadoRuta Aceptar();
  // Undoes the session's lines; the tables written.
  calc::TTablasEscritas Cancelar();

  // For tests: runs inside Aceptar's transaction after each step ("hoja",
  // "combustible", "kilometros", "contadores"; "borrar" when deleting).
  std::function<void(const std::string& paso)> Paso;

 private:
  void LeerHoja();
  void LeerUltimaRuta();
  void AvanzarFinConItinerario(const TLineaItinerario& linea, bool remolque);
  void NoEnBorrado() const;
  template <typename Escribir>
  int Anadir(const std::string& tabla, Escribir&& escribir);
  template <typename Escribir>
  void Editar(const std::string& tabla, int codigo, Escribir&& escribir);
  void Eliminar(const std::string& tabla, int codigo);
  const calc::TTablaLineas& Tabla(const std::string& tabla) const;
  QString ComprobarCombus(const TLineaCombusRuta& linea, int codigo) const;
  int GrabarHoja();
  void ActualizarKilometros();
  void GuardarTodo();
  void BorrarTodo();
  void Pasar(const char* paso) const {
    if (Paso) Paso(paso);
  }

  calc::CalcContext ctx_;
  TModoEdicion modo_;
  fuel::TDatosVehiculo vehiculo_;
  int codigo_ = 0, reservado_ = 0;
  TDatosHoja datos_, original_;
  calc::TEdicionDocumento edicion_;
  bool expediente_repetido_ = false;
};

}  // namespace routes
