// The vehicle record editor's rules: the working values of one vehicle of
// Matriculas (catalogue values, counters, dates, state, maintenance
// control, technical data, owner copy, pictures and documents), the rules
// that apply while it is open, and its Accept and Cancel.
//
// Editing locks the vehicle's row from the opening (another workstation
// that edits it meanwhile is refused). A new vehicle's code is expected to
// be the table's last auto-increment value + 1; the tab lines carry it
// before the row exists, and follow the code the row really gets.
//
// Accept is one unit of work: the plate and chassis checks, the vehicle
// row, the state copies (route sheets, mounted equipment, the trailer row),
// the trailer row itself, the inherited maintenance intervals (new
// vehicle), the plate text in the tables that copy it, the vehicle-history
// copy and the archived tool renewals, the tools' stock and issues and the
// commit of the staged lines. A duplicate plate or chassis writes nothing
// and leaves the editor open; any other failure rolls everything back,
// undoes the staged lines as Cancel does and raises calc::EErrorAceptar
// ("Error al AÑADIR registro." / "Error al EDITAR registro.").
#pragma once

#include <QDate>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "app/calc/calc_context.h"
#include "app/calc/calc_datos.h"
#include "app/vehicles/dotacion_sesion.h"
#include "app/vehicles/etapas_vehiculo.h"
#include "app/vehicles/imagenes_vehiculo.h"
#include "app/vehicles/propietario_vehiculo.h"

namespace vehicles {

enum class TModoVehiculo { Anadir = 1, Editar = 2 };

// A value chosen from a catalogue: code and text (code 0, empty text: none).
struct TValorCatalogo {
  int codigo = 0;
  QString texto;
  bool operator==(const TValorCatalogo&) const = default;
};

enum class TCatalogoVehiculo { Empresa, Tipo, Marca, Modelo, Localizacion, Propietario };

// The texts of the state radio group, codes "0".."4" in order.
const std::vector<QString>& EstadosVehiculo();

struct TDatosVehiculo {
  TValorCatalogo empresa, tipo, marca, modelo, localizacion;
  QString cod_unidad, matricula;
  int km_inicio = 0, kilometros = 0;
  double horas_inicio = 0, total_horas = 0;
  QDate fecha_matricula, fecha_alta, fecha_baja;
  double precio_compra = 0;
  bool remolque = false;
  QString estado = QStringLiteral("0");  // ESTADO_VEHI
  int control_mantto = 0;                // 0 km, 1 hours, 2 both
  QString num_chasis, carroceria, descrip_car, datos_tec, observaciones;
  int num_ruedas = 0;
  double capacidad = 0, anos_vida = 0, km_ano = 0, horas_ano = 0, vida_util = 0;
  QString anverso, carpeta_doc;
  TPropietarioVehiculo propietario;
  TFotosVehiculo fotos;
  bool operator==(const TDatosVehiculo&) const = default;
};

// The useful life: yearly kilometres × years for a vehicle with kilometres,
// else yearly hours × years for one with hours, else 0.
double VidaUtil(int kilometros, double total_horas, double km_ano, double horas_ano, double anos_vida);

// The state a leaving date gives: a complete date of today or earlier
// gives "4" (left the company); a later, incomplete or empty one turns only
// "4" back to "0" and keeps any other state.
QString EstadoPorFechaBaja(const QString& estado, const QDate& fecha_baja, const QDate& hoy);

// A masked date text ("dd/mm/yyyy"): the date when all ten characters are
// filled and form a date; a null date otherwise.
QDate FechaDeTexto(const QString& texto);

class TEditorVehiculo {
 public:
  // Add, or edit the vehicle with that code (its row is locked now: a row
  // another workstation holds raises the engine's lock error; a missing one
  // std::runtime_error).
  TEditorVehiculo(const calc::CalcContext& ctx, TModoVehiculo modo, int codigo = 0);
  ~TEditorVehiculo();
  TEditorVehiculo(const TEditorVehiculo&) = delete;
  TEditorVehiculo& operator=(const TEditorVehiculo&) = delete;

  TModoVehiculo Modo() const { return modo_; }
  QString Titulo() const;
  // The vehicle's code (new vehicle: the code it is expected to get, then
  // the code it got).
  int Codigo() const { return etapas_.Vehiculo(); }
  TEtapasVehiculo& Etapas() { return etapas_; }
  // What the tabs read and change of the vehicle (its plate, unit, type and
  // trailer flag as typed now; the main driver and the preferred tanks the
  // tabs set, written with the record).
  TVehiculoAbierto& VehiculoAbierto();
  const calc::CalcContext& Contexto() const { return ctx_; }

  // The working values. Plain fields may be set directly; the members below
  // apply the rules that go with a change.
  TDatosVehiculo& Datos() { return datos_; }
  const TDatosVehiculo& Datos() const { return datos_; }

  // ---- Catalogue values
  // The rows a combo offers (models: those of the chosen make), texts cut
  // to the record's width.
  std::vector<TValorCatalogo> Opciones(TCatalogoVehiculo catalogo) const;
  // The stored value is a row of its catalogue (else the combo shows
  // nothing, and the stored code and text are kept unless another is
  // chosen).
  bool EnCatalogo(TCatalogoVehiculo catalogo) const;
  // The code of the value chosen (0: none).
  int CodigoValor(TCatalogoVehiculo catalogo) const;
  // Chooses a row by code (0 clears the value). Choosing a make keeps the
  // model only when it is one of the make's, and chooses the make's only
  // model when it has exactly one; choosing a model of another make (from
  // the models list) chooses its make too. Choosing an owner copies its
  // data.
  void Elegir(TCatalogoVehiculo catalogo, int codigo);
  // "Borrar Propietario" is enabled exactly when the vehicle has an owner.
  bool BorrarPropietarioHabilitado() const { return datos_.propietario.codigo > 0; }

  // ---- Dates, state, counters
  // A user's edit of "Fecha Baja" / "Fecha Alta" (masked text).
  void CambiarFechaBaja(const QString& texto);
  void CambiarFechaAlta(const QString& texto);
  // "Fecha Baja" is enabled while "Fecha Alta" holds a complete date.
  bool FechaBajaHabilitada() const { return fecha_alta_completa_; }
  // Kilometre and hour counters enabled by the maintenance control.
  bool KmHabilitados() const { return datos_.control_mantto != 1; }
  bool HorasHabilitadas() const { return datos_.control_mantto != 0; }
  // On leaving "Horas Año" (and on Accept).
  void CalcularVidaUtil();

  // ---- Pictures and documents; each returns the refusal shown, empty
  // when the value was taken.
  QString ElegirFoto(int slot, const QString& fichero);
  void EliminarFoto(int slot);
  QString ElegirDocumento(const QString& fichero);
  QString ElegirCarpetaDocumentos(const QString& carpeta);

  // ---- Accept rule
  bool HayCambios() const;
  bool AceptarHabilitado() const;

  // Checks and saves (see above); false when a duplicate plate or chassis
  // was refused (message shown, editor stays open).
  bool Aceptar();
  // Cancel: asks "¿Desea cancelar las modificaciones realizadas?" when
  // anything changed or a tab staged anything; No keeps the editor open
  // (false). Sí undoes the staged lines and releases the row.
  bool Cancelar();
  // Escape: always asks "¿Desea cerrar el diálogo sin guardar los cambios?".
  bool Escape();

  // What the opener reads afterwards.
  bool Aceptado() const { return aceptado_; }
  int KmAnteriores() const { return km_anteriores_; }
  int KmActuales() const { return km_actuales_; }
  const calc::TTablasEscritas& TablasEscritas() const { return escritas_; }

  // For tests: runs inside Accept's unit of work right after the vehicle
  // row was posted.
  std::function<void()> TrasGrabarFila;

 private:
  void Leer(const engine::TDataSet& fila);
  void Escribir(engine::TDataSet& fila) const;
  bool Duplicado() const;
  void Guardar();
  void Descartar();
  void LiberarFila();

  calc::CalcContext ctx_;
  TModoVehiculo modo_;
  TEtapasVehiculo etapas_;
  TDatosVehiculo datos_, original_;
  TVehiculoAbierto vehiculo_, vehiculo_original_;
  QString matricula_inicial_, chasis_inicial_;
  bool fecha_alta_completa_ = false;
  std::unique_ptr<calc::TTabla> fila_;  // the locked row (edit)
  bool terminado_ = false;
  bool aceptado_ = false;
  int km_anteriores_ = 0, km_actuales_ = 0;
  calc::TTablasEscritas escritas_;
};

// Opens the editor on a vehicle (edit) or a new one (add). A vehicle row
// another workstation holds asks the retry question; No gives null (no
// editor opens).
std::unique_ptr<TEditorVehiculo> AbrirEdicionVehiculo(const calc::CalcContext& ctx, TModoVehiculo modo,
                                                      int codigo = 0);

}  // namespace vehicles
