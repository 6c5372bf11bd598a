// The tyre history page ("Histórico de Neumáticos", page code 62 while it is
// open): the archived vehicles (HistoMatriculas under the vehicle-history
// filter), the history jobs of the selected one within the page's workshop
// and dates, the current job's positions, labour and material lines,
// amounts and notes, the counts, the total and the page's actions; and its
// deletions (one job, the vehicle's jobs within the criteria, every
// vehicle's jobs within criteria chosen then), each job with its lines.
//
// Settings: section "HistoRuedas" of the workstation's Config.ini (Empresa,
// Taller, FechaDel, FechaAl, Indice); the vehicle order in "HistoMatri"
// (IndiceMatri). A history job's lines carry its COD_RUEDA in COD_NEU.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <vector>

#include "app/calc/calc_context.h"
#include "app/kit/criterios_historico.h"
#include "app/kit/historico_duenos.h"
#include "app/kit/orden_columnas.h"
#include "app/kit/pagina_documento.h"
#include "app/lists/estado_pagina.h"
#include "app/shell/estado_programa.h"
#include "app/tyres/pagina_ruedas.h"

namespace ruedas {

inline constexpr std::uint8_t kPaginaHistoRuedas = 62;

using TVehiculoHistoRuedas = kit::TVehiculoHisto;

struct TRegistroHistoRueda {
  int Codigo = 0;    // HistoRuedas' own code
  int CodRueda = 0;  // the code its lines carry
  QDate Fecha;
  int Cantidad = 0, Kilometros = 0, KmRueda = 0;
  double Horas = 0, HorasRueda = 0, Total = 0;
  QString Factura, STaller, Anverso, Reverso, Observaciones;
  std::array<bool, kPosiciones> Montadas{};
  std::array<QString, kPosiciones> Estados{};
};

// The current job's lines as the grids show them. ManoObra: Fecha,
// Operario, Horas Trabajo, Precio Hora, Importe, % Descto., Descuento, Base
// Imponible, % Aplicado, Impuestos, Total. Materiales: Fecha, Artículo,
// Medida, Cantidad, Precio, Importe, % Descto., Descuento, Base Imponible,
// % Impuesto, Impuestos, Total, Proveedor.
struct TLineasHistoRuedas {
  std::vector<QStringList> ManoObra, Materiales;
  QStringList NotasManoObra, NotasMateriales;
};

// Refrescar (after a return or a deletion): vehicles and jobs again,
// keeping the selected vehicle when it is still there.
class TPaginaHistoRuedas : public kit::THistoDuenos<TVehiculoHistoRuedas, TRegistroHistoRueda> {
 public:
  TPaginaHistoRuedas(const calc::CalcContext& ctx, app::lists::TPageState& estado, QString rutaIni);
  // Gives the page code back when still open.
  ~TPaginaHistoRuedas() override;

  void Mostrar();
  void Cerrar();
  void ElegirVehiculo(int codMatri) { ElegirDueno(codMatri); }
  const std::vector<TVehiculoHistoRuedas>& Vehiculos() const { return Duenos(); }
  int Vehiculo() const { return Dueno(); }
  const TLineasHistoRuedas& Lineas() const { return lineas_; }
  const TFiltroRuedas& Filtro() const { return filtro_; }
  int Empresa() const { return empresa_; }

  // A title click on the jobs' grid (field name); the order is saved.
  void ClicTitulo(const QString& columna);
  // The filter dialog was accepted (saved) / the filter removed (company too).
  void AplicarFiltro(const TFiltroRuedas& filtro);
  void QuitarFiltro();

  // "Registro Seleccionado", "Registros de Matrícula Seleccionada" (within
  // the page's criteria), "Todos los Registros" (`filtrar` runs the filter
  // dialog: false when cancelled; its criteria select, for every archived
  // vehicle of the page's company). Each checks the delete right and the
  // emptiness and asks first; the jobs deleted.
  // A run that fails part-way shows the failure; the jobs deleted before
  // it stay deleted and are counted.
  int EliminarUno();
  int EliminarVehiculo();
  int EliminarTodos(const std::function<bool(TFiltroRuedas&)>& filtrar);
  // Runs after each job a deletion takes (its code); tests stop a run there.
  std::function<void(int codigo)> TrasBorrar;

  // The current job's ANVERSO (REVERSO) when the file exists; else the
  // message and empty.
  QString DocumentoEscaneado(bool anverso) const;

 protected:
  std::vector<TVehiculoHistoRuedas> LeerListaDuenos() override;
  int CodigoDueno(const TVehiculoHistoRuedas& v) const override { return v.CodMatri; }
  std::vector<TRegistroHistoRueda> LeerListaRegistros(int vehiculo) override;
  void AlLeerDuenos() override;
  void AlLeerRegistros() override;
  void AlElegirRegistro(const TRegistroHistoRueda* registro) override;

 private:
  void Escribir(const QString& clave, const QString& valor) const;
  void ActivarAcciones();
  std::string Condicion(int codMatri, const TFiltroRuedas& f) const;
  int Borrar(const std::function<void(const std::function<void(int)>& borrado)>& borrar);

  calc::CalcContext ctx_;
  app::lists::TPageState& estado_;
  QString ini_;
  kit::TPantallaHistorico pantalla_;
  app::shell::TFiltroVehiculos filtro_vehiculos_;
  TLineasHistoRuedas lineas_;
  int empresa_ = 0;
  TFiltroRuedas filtro_;
  kit::TOrdenColumnas orden_;
};

}  // namespace ruedas
