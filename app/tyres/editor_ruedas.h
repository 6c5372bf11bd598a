// The tyre job editor ("Añadir Neumáticos", "Editar Neumáticos", "Eliminar
// Neumáticos"): adds (mode 1), edits (2) or deletes (3) one tyre job of one
// vehicle, with the wheel positions it fits and the labour and material
// lines the line dialogs stage while it is open.
//
// The record's fields are the editor's working values and reach Ruedas only
// at Accept. Lines are written to the shared tables at once, flagged and
// journalled in this workstation's journals through one staged-edit session
// of kind "Ruedas", which Accept commits and Cancel undoes, touching only
// the lines this session journalled.
//
// A new job's code is reserved when the editor opens and stamped on every
// staged line; when the engine hands out another code at Accept the staged
// lines are re-keyed in the same transaction.
//
// Accept (add, edit) and delete are each one transaction of the main
// database: the record with its totals and positions, the replacement of
// the earlier tyres (history rows, lines moved, positions released, jobs
// left without tyres deleted), the stock and issues, the line commit, the
// counters, the next due and notices. A failure rolls all of it back, keeps
// the journals and leaves the editor open.
#pragma once

#include <QDate>
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/calc/calc_context.h"
#include "app/calc/calc_datos.h"
#include "app/calc/documentos_lineas.h"
#include "app/calc/edicion_documento.h"
#include "app/kit/editor_documento.h"
#include "app/kit/vehiculo_documento.h"
#include "app/tyres/posiciones_ruedas.h"

namespace ruedas {

// The vehicle a tyre job belongs to, as Matriculas holds it (its unit
// code trimmed).
using TVehiculoRueda = kit::TVehiculoDocumento;
TVehiculoRueda LeerVehiculoRueda(const calc::CalcContext& ctx, int vehiculo);
// "marca modelo / matrícula[ / unidad]"
QString TituloVehiculoRueda(const TVehiculoRueda& v);

// The staged-edit kind of a tyre job (material and labour lines by COD_NEU).
const calc::TTipoDocumento& TipoEdicionRuedas();

// A scanned document chosen for a job (ANVERSO, REVERSO): the refusal text,
// empty when the path may be stored.
QString ComprobarDocumentoRueda(const QString& ruta);

class TEditorRuedas : public kit::TEditorDocumentoVehiculo {
 public:
  struct TDatos {
    QDate Fecha;
    int Kilometros = 0;
    double Horas = 0;
    QString Factura;
    int Taller = 0;
    QString STaller;  // cut to 40
    QString Observaciones, Anverso, Reverso;
    std::array<bool, kPosiciones> Ruedas{};  // the ticks, position k at k-1
    bool operator==(const TDatos&) const = default;
  };

  // rueda: the job's CODIGO in modes 2 and 3.
  TEditorRuedas(const calc::CalcContext& ctx, int modo, int vehiculo, int rueda = 0);

  // The window's show step. An error is recorded (not shown) with "Error
  // al intentar ... registro." and the editor stays in the state reached.
  // Editing a job with a replaced tyre ("S") is refused (false) with "No se
  // pueden modificar registros con Neumáticos SUSTITUIDOS".
  bool Mostrar();

  int Rueda() const { return codigo_; }
  bool KilometrosHabilitados() const { return KmHabilitado(); }
  bool HorasHabilitadas() const { return HorasHabilitado(); }
  // The 24 boxes' captions (empty beyond the catalogue).
  const std::array<QString, kPosiciones>& Rotulos() const { return rotulos_; }

  TDatos Datos;

  // ---- Inputs
  // A workshop picked from its list; 0 clears it.
  void ElegirTaller(int taller);
  // Ticks or unticks position k (1..24).
  void Marcar(int k, bool marcado);
  // Positions ticked that the catalogue has (CANTIDAD).
  int CantidadRuedas() const;
  // A document chosen for the front or the back: false, after the refusal
  // ("Atención"), when the path cannot be stored.
  bool ElegirAnverso(const QString& ruta);
  bool ElegirReverso(const QString& ruta);
  // Leaving the date of a new job earlier than today: the counters the
  // vehicle's readings give for that date.
  void SalirFecha();

  // ---- The document its lines see
  QDate FechaDocumento() const override { return Datos.Fecha; }
  std::pair<int, QString> TallerDocumento() const override { return {Datos.Taller, Datos.STaller}; }

  bool AceptarHabilitado() const;
  // Accept's steps, inside the transaction: "registro", "sustitucion",
  // "stock", "contadores", "avisos" (delete: see BorrarRueda).

 private:
  bool AntesDeAceptar() override { return AceptarHabilitado(); }
  void Guardar() override;
  void TrasStock() override;
  calc::TTablasEscritas Borrar() override;
  bool HayCambios() const override;

  std::array<QString, kPosiciones> rotulos_;
  std::array<int, kPosiciones> orden_guardado_{};
  // KILOMETROS (HORAS) stays empty while none are given: a new job of a
  // vehicle counted in hours (kilometres) only, a job stored without them.
  bool km_vacios_ = false;
  bool horas_vacias_ = false;
  TDatos foto_;
};

}  // namespace ruedas
