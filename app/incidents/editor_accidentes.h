// The accident editor ("Añadir Accidente", "Editar Accidente", "Eliminar
// Accidente"): adds (mode 1), edits (2) or deletes (3) one accident of one
// vehicle, with the labour, parts and external-work lines the line dialogs
// stage while it is open.
//
// The record's fields are the editor's working values (the window binds its
// edits to Datos) and reach Accidentes only at Accept. Lines are written to
// the shared line tables at once, flagged and journalled in this
// workstation's journals through one staged-edit session of kind
// "Accidentes", which Accept commits and Cancel undoes, touching only this
// accident's rows of this vehicle.
//
// A new accident's code is reserved when the editor opens and stamped on
// every staged line; when the engine hands out another code at Accept the
// staged rows are re-keyed in the same transaction.
//
// Accept (add, edit) and delete are each one transaction of the main
// database: the record with its totals over all its lines, the vehicle's
// state, the stock and issues, the counters, the next due and notices, the
// commit of the staged rows. A failure rolls all of it back, keeps the
// journals and leaves the editor open.
//
// State: the record keeps the vehicle's state of the moment. No exit date:
// no days in the workshop and the vehicle goes to "1" (in the workshop for
// an accident); an exit date: DIAS_TALLER the days from entry to exit (1 on
// the same day, none without an entry date) and the vehicle back to "0"
// when it was "1". A withdrawn vehicle ("4") keeps its state; an exit
// before the entry is refused before anything is written.
#pragma once

#include <QDate>
#include <QString>
#include <functional>
#include <memory>
#include <string>

#include "app/calc/calc_context.h"
#include "app/calc/calc_datos.h"
#include "app/calc/documentos_lineas.h"
#include "app/calc/edicion_documento.h"
#include "app/incidents/imagenes_accidente.h"
#include "app/kit/editor_documento.h"
#include "app/kit/vehiculo_documento.h"

namespace incidencias {

// The vehicle an accident belongs to, as Matriculas holds it.
using TVehiculoAccidente = kit::TVehiculoDocumento;

// The staged-edit kind of an accident (parts, labour, external work), keyed
// by COD_ACCIDENTE.
const calc::TTipoDocumento& TipoEdicionAccidentes();

// The driver's data as the accident keeps them (DATOS_CONDUCTOR): one line
// per filled field of the driver's record, each after its label.
QString DatosConductorAccidente(const calc::CalcContext& ctx, int conductor);

// Deletes a stored accident in one transaction: the stock of its warehouse
// lines given back (with the minimum-stock check), its issue rows, its
// lines (this vehicle's only) and the record. `paso` (tests) runs after
// each named step ("stock", "lineas", "registro").
calc::TTablasEscritas BorrarAccidente(const calc::CalcContext& ctx, int accidente,
                                      const std::function<void(const std::string&)>& paso = {});

class TEditorAccidentes : public kit::TEditorDocumentoVehiculo {
 public:
  struct TDatos {
    QDate Fecha, EntraTaller, SaleTaller, Comunicado;
    int Conductor = 0;
    QString SConductor;  // cut to 40
    QString DatosConductor, DanosPro, Descripcion;
    int Taller = 0;
    QString STaller;  // cut to 40
    int Kilometros = 0;
    double Horas = 0;
    QString Factura, Anverso;
    TImagenesAccidente Imagenes;
    // The opposing vehicle.
    QString MatriculaCon, MarcaCon, ModeloCon, PropietarioCon, ConductorCon, DatosConducCon, SeguroCon,
        PolizaCon;
    QString DanosAje, Observaciones;
    bool operator==(const TDatos&) const = default;
  };

  // accidente: the accident's CODIGO in modes 2 and 3.
  TEditorAccidentes(const calc::CalcContext& ctx, int modo, int vehiculo, int accidente = 0);

  // The window's show step. An error is recorded (not shown) with "Error
  // al intentar ... registro." and the editor stays in the state reached.
  void Mostrar();

  int Accidente() const { return codigo_; }

  TDatos Datos;

  // ---- Inputs
  // A driver picked from the list (0 clears it): name and DATOS_CONDUCTOR.
  void ElegirConductor(int conductor);
  void ElegirTaller(int taller);
  // A picture picked for a slot (0..3); an empty path (chooser cancelled)
  // changes nothing. False, after the check's message, when refused.
  bool ElegirImagen(int ranura, const QString& ruta);
  // The file a slot shows.
  QString ImagenMostrada(int ranura) const;
  // The scanned document picked or typed; refused (message, false) as above.
  bool ElegirAnverso(const QString& ruta);
  // Leaving the exit date: false (after "Fecha de Salida menor que Fecha
  // de Entrada") when it is before the entry date.
  bool SalirFechaSalida() const;

  // ---- The document its lines see
  QDate FechaDocumento() const override { return Datos.Fecha; }
  std::pair<int, QString> TallerDocumento() const override { return {Datos.Taller, Datos.STaller}; }

  bool AceptarHabilitado() const;

 private:
  void Leer(calc::TConsulta& q);
  bool AntesDeAceptar() override;
  void Guardar() override;
  void TrasStock() override;
  calc::TTablasEscritas Borrar() override { return BorrarAccidente(ctx_, codigo_, TrasPaso); }
  bool HayCambios() const override;

  TDatos foto_;
  int km_foto_ = 0;
  double horas_foto_ = 0;
  bool contadores_ = false;
};

}  // namespace incidencias
