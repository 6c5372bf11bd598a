// The equipment breakdown editor ("Editar Averia de Equipo"): adds (mode
// 1), edits (2) or deletes (3) one breakdown of one machine (AveriasEqui),
// with its breakdown groups and the labour, parts and external-work lines
// the line lists stage while it is open.
//
// As the maintenance editor: the record's fields are working values that
// reach AveriasEqui at Accept; child rows are written at once, flagged and
// journalled through one staged-edit session (the three line tables and
// the groups), committed by Accept and undone by Cancel. Group rows are
// the machine's own (COD_EQUIPO; a vehicle breakdown of the same code keeps
// its groups under MATRICULA).
//
// Accept (add, edit) and delete are each one transaction: the breakdown
// with its totals, state and days in the workshop, the machine's state and
// hours, the stock and issues, its notices and the commit. An exit date
// before the entry date is refused and nothing is saved.
//
// The machine's state: an open breakdown (no exit date) sets "1"; closing
// or deleting one sets "0" only when the machine is "1" and has no other
// open breakdown; "2" (Baja) is never changed.
#pragma once

#include <QDate>
#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/calc/calc_context.h"
#include "app/calc/calc_datos.h"
#include "app/calc/documentos_lineas.h"
#include "app/calc/edicion_documento.h"
#include "app/kit/documento_lineas.h"

namespace equipos {

// The staged-edit kind of a breakdown: the shared "AveriasEqui" kind
// (parts, labour, external work, groups).
const calc::TTipoDocumento& TipoEdicionAveriaEqui();

// A group row of the breakdown.
struct TGrupoAveriaEqui {
  int Codigo = 0;  // the row's CODIGO
  int Grupo = 0;
  QString SGrupo;
};

// The machine's state once this breakdown is saved open or closed: "1"
// while open; "0" when closed, the machine is "1" and no other breakdown
// of it is open; otherwise as it is ("2" stays).
std::string EstadoEquipoTrasAveria(const std::string& estado_actual, bool abierta, bool otras_abiertas);

// Deletes a stored breakdown in one transaction: its issue rows, the stock
// of its warehouse lines, its lines and the machine's group rows, the
// record; the machine's state when it no longer has an open breakdown.
// `paso` (tests) runs after "stock", "registro" and "estado".
calc::TTablasEscritas BorrarAveriaEqui(const calc::CalcContext& ctx, int averia,
                                       const std::function<void(const std::string&)>& paso = {});

class TEditorAveriaEqui : public kit::IDocumentoLineas {
 public:
  struct TDatos {
    QDate FechaInicio, FechaFin, GarantiaRep, GarantiaMat, FechaPedido;
    double Horas = 0;
    int Taller = 0;
    QString STaller;  // cut to 40
    int Servicio = 0;
    QString SServicio;  // cut to 60
    QString Albaran, Factura, Anverso, Reverso, Averia, Reparacion, Observaciones;
    bool operator==(const TDatos&) const = default;
  };

  TEditorAveriaEqui(const calc::CalcContext& ctx, int modo, int equipo, int averia = 0);
  ~TEditorAveriaEqui() override;
  TEditorAveriaEqui(const TEditorAveriaEqui&) = delete;
  TEditorAveriaEqui& operator=(const TEditorAveriaEqui&) = delete;

  void Mostrar();

  int Modo() const override { return modo_; }
  int Averia() const { return averia_; }
  int Equipo() const { return equipo_; }
  QString Titulo() const { return titulo_; }
  bool DatosHabilitados() const { return modo_ != 3; }

  TDatos Datos;

  void ElegirTaller(int taller);
  void QuitarTaller();
  void ElegirServicio(int servicio);
  void QuitarServicio();
  // Adds a breakdown group (GrupoAverias.CODIGO): false with "El Grupo de
  // Avería ya existe" when the breakdown has it.
  bool AnadirGrupo(int grupo);
  // Deletes a group row (its CODIGO) after "¿Desea borrar el Grupo
  // seleccionado?".
  bool EliminarGrupo(int fila);
  std::vector<TGrupoAveriaEqui> Grupos() const;

  calc::TEdicionDocumento& Edicion() override { return *edicion_; }
  const calc::TEdicionDocumento& Edicion() const override { return *edicion_; }
  void LineaCambiada() override { lineas_cambiadas_ = true; }
  kit::TPropietario Propietario() const override;
  int Documento() const override { return averia_; }
  QDate FechaDocumento() const override { return Datos.FechaInicio; }
  std::pair<int, QString> TallerDocumento() const override { return {Datos.Taller, Datos.STaller}; }

  bool AceptarHabilitado() const;
  bool Aceptar();
  bool Cancelar();
  bool Escape();
  bool Aceptado() const { return aceptado_; }
  const calc::TTablasEscritas& Escritas() const { return escritas_; }

  // Tests: runs after each named step of Accept ("registro", "stock",
  // "horas", "avisos") and delete (see BorrarAveriaEqui).
  std::function<void(const std::string&)> TrasPaso;

 private:
  bool HayCambios() const;
  void GuardarRegistro();
  void Paso(const std::string& nombre) const {
    if (TrasPaso) TrasPaso(nombre);
  }

  calc::CalcContext ctx_;
  int modo_;
  int equipo_;
  int averia_ = 0;
  QString matricula_, cod_equipo_, tipo_equipo_;
  QString titulo_;
  TDatos foto_;
  std::size_t grupos_foto_ = 0;
  bool lineas_cambiadas_ = false;
  bool aceptado_ = false;
  calc::TTablasEscritas escritas_;
  std::unique_ptr<calc::TEdicionDocumento> edicion_;
};

}  // namespace equipos
