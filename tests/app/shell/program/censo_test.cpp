// The census of every window (GarventoMU --census) on the sample database:
// each page and each window the actions open is pictured and described, and
// every failed check is either a known defect listed below or a failure.
#include <gtest/gtest.h>

#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>
#include <QString>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <tuple>

#include "app/programa/censo.h"
#include "tests/app/shell/core/servidor_fixture.h"
#include "tests/app/shell/program/proceso.h"

namespace app::shell {
namespace {

namespace fs = std::filesystem;
using testing::TProceso;
using testing::TServidorPrueba;

// The failures the census finds today (window, check, what it shows); an
// entry goes when its defect is mended (the test then says so), and none is
// added for a new window.
struct TDefectoConocido {
  const char* ventana;
  const char* prueba;
  const char* motivo;
};

const TDefectoConocido kDefectosConocidos[] = {
    {"accion:AccionAnadirMatri", "tamano", "larger than the screen: 800x930"},
    {"accion:AccionAnadirMatri", "minimo", "minimum size above the screen: 800x930"},
    {"accion:AccionAnadirMatri/Datos Técnicos", "tamano", "larger than the screen: 800x930"},
    {"accion:AccionAnadirMatri/Datos Técnicos", "minimo", "minimum size above the screen: 800x930"},
    {"accion:AccionAnadirMatri/Combustible", "tamano", "larger than the screen: 800x930"},
    {"accion:AccionAnadirMatri/Combustible", "minimo", "minimum size above the screen: 800x930"},
    {"accion:AccionAnadirMatri/Combustible", "recortado", "clipped: columna \"Depósito Preferente\""},
    {"accion:AccionAnadirMatri/Propietario", "tamano", "larger than the screen: 800x930"},
    {"accion:AccionAnadirMatri/Propietario", "minimo", "minimum size above the screen: 800x930"},
    {"accion:AccionAnadirMatri/Conductores", "tamano", "larger than the screen: 800x930"},
    {"accion:AccionAnadirMatri/Conductores", "minimo", "minimum size above the screen: 800x930"},
    {"accion:AccionAnadirMatri/Dotación", "tamano", "larger than the screen: 800x930"},
    {"accion:AccionAnadirMatri/Dotación", "minimo", "minimum size above the screen: 800x930"},
    {"accion:AccionAnadirMatri/Dotación", "recortado", "clipped: boton \"Renovar herramientas\", boton \"Imprimir Acta de Entrega\""},
    {"accion:AccionAnadirMatri/Repuestos", "tamano", "larger than the screen: 800x930"},
    {"accion:AccionAnadirMatri/Repuestos", "minimo", "minimum size above the screen: 800x930"},
    {"accion:AccionAnadirMatri/Notas", "tamano", "larger than the screen: 800x930"},
    {"accion:AccionAnadirMatri/Notas", "minimo", "minimum size above the screen: 800x930"},
    {"accion:AccionAnadirMatri/Imágenes", "tamano", "larger than the screen: 800x930"},
    {"accion:AccionAnadirMatri/Imágenes", "minimo", "minimum size above the screen: 800x930"},
    {"accion:AccionEditarMatri", "tamano", "larger than the screen: 800x930"},
    {"accion:AccionEditarMatri", "minimo", "minimum size above the screen: 800x930"},
    {"accion:AccionEditarMatri/Datos Técnicos", "tamano", "larger than the screen: 800x930"},
    {"accion:AccionEditarMatri/Datos Técnicos", "minimo", "minimum size above the screen: 800x930"},
    {"accion:AccionEditarMatri/Combustible", "tamano", "larger than the screen: 800x930"},
    {"accion:AccionEditarMatri/Combustible", "minimo", "minimum size above the screen: 800x930"},
    {"accion:AccionEditarMatri/Combustible", "recortado", "clipped: columna \"Depósito Preferente\""},
    {"accion:AccionEditarMatri/Propietario", "tamano", "larger than the screen: 800x930"},
    {"accion:AccionEditarMatri/Propietario", "minimo", "minimum size above the screen: 800x930"},
    {"accion:AccionEditarMatri/Conductores", "tamano", "larger than the screen: 800x930"},
    {"accion:AccionEditarMatri/Conductores", "minimo", "minimum size above the screen: 800x930"},
    {"accion:AccionEditarMatri/Dotación", "tamano", "larger than the screen: 800x930"},
    {"accion:AccionEditarMatri/Dotación", "minimo", "minimum size above the screen: 800x930"},
    {"accion:AccionEditarMatri/Dotación", "recortado", "clipped: boton \"Renovar herramientas\", boton \"Imprimir Acta de Entrega\""},
    {"accion:AccionEditarMatri/Repuestos", "tamano", "larger than the screen: 800x930"},
    {"accion:AccionEditarMatri/Repuestos", "minimo", "minimum size above the screen: 800x930"},
    {"accion:AccionEditarMatri/Notas", "tamano", "larger than the screen: 800x930"},
    {"accion:AccionEditarMatri/Notas", "minimo", "minimum size above the screen: 800x930"},
    {"accion:AccionEditarMatri/Imágenes", "tamano", "larger than the screen: 800x930"},
    {"accion:AccionEditarMatri/Imágenes", "minimo", "minimum size above the screen: 800x930"},
    {"accion:AccionPersonal", "recortado", "clipped: boton \"Eliminar Filtro\", boton \"Buscar siguiente\", columna \"Cod. Po..."},
    {"accion:AccionPersonal", "nombre-campo", "field names shown: columna \"S_EMPRESA\", columna \"VALIDEZ\""},
    {"accion:AccionPersonal/Notas", "recortado", "clipped: boton \"Eliminar Filtro\", boton \"Buscar siguiente\", columna \"Cod. Po..."},
    {"accion:AccionPersonal/Notas", "nombre-campo", "field names shown: columna \"S_EMPRESA\", columna \"VALIDEZ\""},
    {"accion:AccionBdAuxCargos", "nombre-campo", "field names shown: columna \"CARGO\""},
    {"accion:AccionBdAuxDescuentos", "recortado", "clipped: columna \"DESCUENTO\""},
    {"accion:AccionBdAuxDescuentos", "nombre-campo", "field names shown: columna \"DESCUENTO\""},
    {"accion:AccionBdAuxImpuestos", "recortado", "clipped: columna \"IMPUESTOS\""},
    {"accion:AccionBdAuxImpuestos", "nombre-campo", "field names shown: columna \"IMPUESTOS\""},
    {"accion:AccionBdAuxGruposRepu", "nombre-campo", "field names shown: columna \"GRUPO\""},
    {"accion:AccionBdAuxProveedores", "nombre-campo", "field names shown: columna \"PROVEEDOR\""},
    {"accion:AccionBdAuxTalleres", "nombre-campo", "field names shown: columna \"TALLER\""},
    {"accion:AccionBdAuxEquiposEpi", "nombre-campo", "field names shown: columna \"EQUIPO\""},
    {"accion:AccionBdAuxCombustibles", "nombre-campo", "field names shown: columna \"COMBUSTIBLE\""},
    {"accion:AccionBdAuxPropietarios", "recortado", "clipped: columna \"Permiso Residencia\", columna \"Cod. Postal\""},
    {"accion:AccionBdAuxTareasMantto", "recortado", "clipped: boton \"Eliminar Tarea Seleccionada\", boton \"Eliminar Tareas Marcada..."},
    {"accion:AccionOtrasTareasManttoVehi", "recortado", "clipped: boton \"Eliminar Tarea Seleccionada\", boton \"Eliminar Tareas Marcadas\""},
    {"accion:AccionManttoPdte", "recortado", "clipped: boton \"Eliminar Mantenimiento\", boton \"Actualizar Mantenimiento\", b..."},
    {"pagina:TsVehiculos", "tamano", "larger than the screen: 1831x815"},
    {"pagina:TsVehiculos", "minimo", "minimum size above the screen: 1749x815"},
    {"pagina:TsVehiculos", "recortado", "clipped: columna \"Kilómetros\""},
    {"pagina:TsVehiculos/Datos Técnicos", "tamano", "larger than the screen: 1831x815"},
    {"pagina:TsVehiculos/Datos Técnicos", "minimo", "minimum size above the screen: 1749x815"},
    {"pagina:TsVehiculos/Datos Técnicos", "recortado", "clipped: columna \"Kilómetros\""},
    {"pagina:TsVehiculos/Combustibles", "tamano", "larger than the screen: 1831x815"},
    {"pagina:TsVehiculos/Combustibles", "minimo", "minimum size above the screen: 1749x815"},
    {"pagina:TsVehiculos/Combustibles", "recortado", "clipped: columna \"Propio\", columna \"Kilómetros\""},
    {"pagina:TsVehiculos/Conductores", "tamano", "larger than the screen: 1831x815"},
    {"pagina:TsVehiculos/Conductores", "minimo", "minimum size above the screen: 1749x815"},
    {"pagina:TsVehiculos/Conductores", "recortado", "clipped: columna \"Kilómetros\""},
    {"pagina:TsVehiculos/Dotación", "tamano", "larger than the screen: 1831x815"},
    {"pagina:TsVehiculos/Dotación", "minimo", "minimum size above the screen: 1749x815"},
    {"pagina:TsVehiculos/Dotación", "recortado", "clipped: columna \"Tipo Descto.\", columna \"Base Imponible\", columna \"% Aplica..."},
    {"pagina:TsVehiculos/Propietario", "tamano", "larger than the screen: 1831x815"},
    {"pagina:TsVehiculos/Propietario", "minimo", "minimum size above the screen: 1749x815"},
    {"pagina:TsVehiculos/Propietario", "recortado", "clipped: columna \"Kilómetros\""},
    {"pagina:TsVehiculos/Repuestos", "tamano", "larger than the screen: 1831x815"},
    {"pagina:TsVehiculos/Repuestos", "minimo", "minimum size above the screen: 1749x815"},
    {"pagina:TsVehiculos/Repuestos", "recortado", "clipped: columna \"Kilómetros\""},
    {"pagina:TsVehiculos/Notas", "tamano", "larger than the screen: 1831x815"},
    {"pagina:TsVehiculos/Notas", "minimo", "minimum size above the screen: 1749x815"},
    {"pagina:TsVehiculos/Notas", "recortado", "clipped: columna \"Kilómetros\""},
    {"pagina:TsVehiculos:AccionAnadirMatri", "tamano", "larger than the screen: 800x930"},
    {"pagina:TsVehiculos:AccionAnadirMatri", "minimo", "minimum size above the screen: 800x930"},
    {"pagina:TsVehiculos:AccionAnadirMatri/Datos Técnicos", "tamano", "larger than the screen: 800x930"},
    {"pagina:TsVehiculos:AccionAnadirMatri/Datos Técnicos", "minimo", "minimum size above the screen: 800x930"},
    {"pagina:TsVehiculos:AccionAnadirMatri/Combustible", "tamano", "larger than the screen: 800x930"},
    {"pagina:TsVehiculos:AccionAnadirMatri/Combustible", "minimo", "minimum size above the screen: 800x930"},
    {"pagina:TsVehiculos:AccionAnadirMatri/Combustible", "recortado", "clipped: columna \"Depósito Preferente\""},
    {"pagina:TsVehiculos:AccionAnadirMatri/Propietario", "tamano", "larger than the screen: 800x930"},
    {"pagina:TsVehiculos:AccionAnadirMatri/Propietario", "minimo", "minimum size above the screen: 800x930"},
    {"pagina:TsVehiculos:AccionAnadirMatri/Conductores", "tamano", "larger than the screen: 800x930"},
    {"pagina:TsVehiculos:AccionAnadirMatri/Conductores", "minimo", "minimum size above the screen: 800x930"},
    {"pagina:TsVehiculos:AccionAnadirMatri/Dotación", "tamano", "larger than the screen: 800x930"},
    {"pagina:TsVehiculos:AccionAnadirMatri/Dotación", "minimo", "minimum size above the screen: 800x930"},
    {"pagina:TsVehiculos:AccionAnadirMatri/Dotación", "recortado", "clipped: boton \"Renovar herramientas\", boton \"Imprimir Acta de Entrega\""},
    {"pagina:TsVehiculos:AccionAnadirMatri/Repuestos", "tamano", "larger than the screen: 800x930"},
    {"pagina:TsVehiculos:AccionAnadirMatri/Repuestos", "minimo", "minimum size above the screen: 800x930"},
    {"pagina:TsVehiculos:AccionAnadirMatri/Notas", "tamano", "larger than the screen: 800x930"},
    {"pagina:TsVehiculos:AccionAnadirMatri/Notas", "minimo", "minimum size above the screen: 800x930"},
    {"pagina:TsVehiculos:AccionAnadirMatri/Imágenes", "tamano", "larger than the screen: 800x930"},
    {"pagina:TsVehiculos:AccionAnadirMatri/Imágenes", "minimo", "minimum size above the screen: 800x930"},
    {"pagina:TsVehiculos:AccionEditarMatri", "tamano", "larger than the screen: 800x930"},
    {"pagina:TsVehiculos:AccionEditarMatri", "minimo", "minimum size above the screen: 800x930"},
    {"pagina:TsVehiculos:AccionEditarMatri/Datos Técnicos", "tamano", "larger than the screen: 800x930"},
    {"pagina:TsVehiculos:AccionEditarMatri/Datos Técnicos", "minimo", "minimum size above the screen: 800x930"},
    {"pagina:TsVehiculos:AccionEditarMatri/Combustible", "tamano", "larger than the screen: 800x930"},
    {"pagina:TsVehiculos:AccionEditarMatri/Combustible", "minimo", "minimum size above the screen: 800x930"},
    {"pagina:TsVehiculos:AccionEditarMatri/Combustible", "recortado", "clipped: columna \"Depósito Preferente\""},
    {"pagina:TsVehiculos:AccionEditarMatri/Propietario", "tamano", "larger than the screen: 800x930"},
    {"pagina:TsVehiculos:AccionEditarMatri/Propietario", "minimo", "minimum size above the screen: 800x930"},
    {"pagina:TsVehiculos:AccionEditarMatri/Conductores", "tamano", "larger than the screen: 800x930"},
    {"pagina:TsVehiculos:AccionEditarMatri/Conductores", "minimo", "minimum size above the screen: 800x930"},
    {"pagina:TsVehiculos:AccionEditarMatri/Dotación", "tamano", "larger than the screen: 800x930"},
    {"pagina:TsVehiculos:AccionEditarMatri/Dotación", "minimo", "minimum size above the screen: 800x930"},
    {"pagina:TsVehiculos:AccionEditarMatri/Dotación", "recortado", "clipped: boton \"Renovar herramientas\", boton \"Imprimir Acta de Entrega\""},
    {"pagina:TsVehiculos:AccionEditarMatri/Repuestos", "tamano", "larger than the screen: 800x930"},
    {"pagina:TsVehiculos:AccionEditarMatri/Repuestos", "minimo", "minimum size above the screen: 800x930"},
    {"pagina:TsVehiculos:AccionEditarMatri/Notas", "tamano", "larger than the screen: 800x930"},
    {"pagina:TsVehiculos:AccionEditarMatri/Notas", "minimo", "minimum size above the screen: 800x930"},
    {"pagina:TsVehiculos:AccionEditarMatri/Imágenes", "tamano", "larger than the screen: 800x930"},
    {"pagina:TsVehiculos:AccionEditarMatri/Imágenes", "minimo", "minimum size above the screen: 800x930"},
    {"pagina:TsMantto", "tamano", "larger than the screen: 1831x815"},
    {"pagina:TsMantto", "minimo", "minimum size above the screen: 1831x815"},
    {"pagina:TsMantto/Materiales", "tamano", "larger than the screen: 1831x815"},
    {"pagina:TsMantto/Materiales", "minimo", "minimum size above the screen: 1831x815"},
    {"pagina:TsMantto/Trabajos Externos", "tamano", "larger than the screen: 1831x815"},
    {"pagina:TsMantto/Trabajos Externos", "minimo", "minimum size above the screen: 1831x815"},
    {"pagina:TsMantto/Trabajos Externos", "recortado", "clipped: columna \"Base Impo. M.O.\", columna \"% Impuesto M.O.\", columna \"Base..."},
    {"pagina:TsMantto/Importes", "tamano", "larger than the screen: 1831x815"},
    {"pagina:TsMantto/Importes", "minimo", "minimum size above the screen: 1831x815"},
    {"pagina:TsMantto/Notas", "tamano", "larger than the screen: 1831x815"},
    {"pagina:TsMantto/Notas", "minimo", "minimum size above the screen: 1831x815"},
    {"pagina:TsAverias", "tamano", "larger than the screen: 1831x815"},
    {"pagina:TsAverias", "minimo", "minimum size above the screen: 1831x815"},
    {"pagina:TsAverias/Reparación", "tamano", "larger than the screen: 1831x815"},
    {"pagina:TsAverias/Reparación", "minimo", "minimum size above the screen: 1831x815"},
    {"pagina:TsAverias/Mano de Obra", "tamano", "larger than the screen: 1831x815"},
    {"pagina:TsAverias/Mano de Obra", "minimo", "minimum size above the screen: 1831x815"},
    {"pagina:TsAverias/Materiales", "tamano", "larger than the screen: 1831x815"},
    {"pagina:TsAverias/Materiales", "minimo", "minimum size above the screen: 1831x815"},
    {"pagina:TsAverias/Trabajos Externos", "tamano", "larger than the screen: 1831x815"},
    {"pagina:TsAverias/Trabajos Externos", "minimo", "minimum size above the screen: 1831x815"},
    {"pagina:TsAverias/Trabajos Externos", "recortado", "clipped: columna \"Base Impo. M.O.\", columna \"% Aplicado M.O.\", columna \"Base..."},
    {"pagina:TsAverias/Importes", "tamano", "larger than the screen: 1831x815"},
    {"pagina:TsAverias/Importes", "minimo", "minimum size above the screen: 1831x815"},
    {"pagina:TsAverias/Notas", "tamano", "larger than the screen: 1831x815"},
    {"pagina:TsAverias/Notas", "minimo", "minimum size above the screen: 1831x815"},
    {"pagina:TsRuedas", "tamano", "larger than the screen: 1831x815"},
    {"pagina:TsRuedas", "minimo", "minimum size above the screen: 1831x815"},
    {"pagina:TsRuedas/Mano de Obra", "tamano", "larger than the screen: 1831x815"},
    {"pagina:TsRuedas/Mano de Obra", "minimo", "minimum size above the screen: 1831x815"},
    {"pagina:TsRuedas/Materiales", "tamano", "larger than the screen: 1831x815"},
    {"pagina:TsRuedas/Materiales", "minimo", "minimum size above the screen: 1831x815"},
    {"pagina:TsRuedas/Notas", "tamano", "larger than the screen: 1831x815"},
    {"pagina:TsRuedas/Notas", "minimo", "minimum size above the screen: 1831x815"},
    {"pagina:TsCombustible", "tamano", "larger than the screen: 1831x815"},
    {"pagina:TsCombustible", "minimo", "minimum size above the screen: 1831x815"},
    {"pagina:TsRutas", "tamano", "larger than the screen: 1831x815"},
    {"pagina:TsRutas", "minimo", "minimum size above the screen: 1831x815"},
    {"pagina:TsAlmacen", "tamano", "larger than the screen: 1831x815"},
    {"pagina:TsAlmacen", "minimo", "minimum size above the screen: 1831x815"},
    {"pagina:TsAlmacen:AccionAlmacenRepuestos", "accion-muda", "enabled, opens nothing and says nothing"},
    {"pagina:TsAlmacen:AccionPedidosRepuestos", "tamano", "larger than the screen: 1831x815"},
    {"pagina:TsAlmacen:AccionPedidosRepuestos", "minimo", "minimum size above the screen: 1831x815"},
    {"pagina:TsAlmacen:AccionEntradaRepu", "tamano", "larger than the screen: 1831x815"},
    {"pagina:TsAlmacen:AccionEntradaRepu", "minimo", "minimum size above the screen: 1831x815"},
    {"pagina:TsAlmacen:AccionSalidaRepu", "tamano", "larger than the screen: 1831x815"},
    {"pagina:TsAlmacen:AccionSalidaRepu", "minimo", "minimum size above the screen: 1831x815"},
    {"pagina:TsAlmacen:AccionRegularizacion", "tamano", "larger than the screen: 1831x815"},
    {"pagina:TsAlmacen:AccionRegularizacion", "minimo", "minimum size above the screen: 1831x815"},
    {"pagina:TsAlmacen:AccionDevolucionesRep", "tamano", "larger than the screen: 1831x815"},
    {"pagina:TsAlmacen:AccionDevolucionesRep", "minimo", "minimum size above the screen: 1831x815"},
    {"pagina:TsAlmacen:AccionOtrasDevoRep", "tamano", "larger than the screen: 1831x815"},
    {"pagina:TsAlmacen:AccionOtrasDevoRep", "minimo", "minimum size above the screen: 1831x815"},
    {"pagina:TsAlmacen:AccionFacturas", "tamano", "larger than the screen: 1831x815"},
    {"pagina:TsAlmacen:AccionFacturas", "minimo", "minimum size above the screen: 1831x815"},
    {"pagina:TsAccidentes", "tamano", "larger than the screen: 1831x815"},
    {"pagina:TsAccidentes", "minimo", "minimum size above the screen: 1831x815"},
    {"pagina:TsControles", "tamano", "larger than the screen: 1831x815"},
    {"pagina:TsControles", "minimo", "minimum size above the screen: 1831x815"},
    {"pagina:TsLecturas", "tamano", "larger than the screen: 1831x815"},
    {"pagina:TsLecturas", "minimo", "minimum size above the screen: 1831x815"},
    {"pagina:TsMultas", "tamano", "larger than the screen: 1831x815"},
    {"pagina:TsMultas", "minimo", "minimum size above the screen: 1831x815"},
    {"pagina:TsIntervalos", "tamano", "larger than the screen: 1831x815"},
    {"pagina:TsIntervalos", "minimo", "minimum size above the screen: 1831x815"},
    {"pagina:TsEquipos", "tamano", "larger than the screen: 1831x815"},
    {"pagina:TsEquipos", "minimo", "minimum size above the screen: 1831x815"},
    {"pagina:TsEquipos/Mantenimiento", "tamano", "larger than the screen: 1831x815"},
    {"pagina:TsEquipos/Mantenimiento", "minimo", "minimum size above the screen: 1831x815"},
    {"pagina:TsEquipos/Averías", "tamano", "larger than the screen: 1831x815"},
    {"pagina:TsEquipos/Averías", "minimo", "minimum size above the screen: 1831x815"},
    {"pagina:TsEquipos/Combustible", "tamano", "larger than the screen: 1831x815"},
    {"pagina:TsEquipos/Combustible", "minimo", "minimum size above the screen: 1831x815"},
    {"pagina:TsEquipos/Trabajos", "tamano", "larger than the screen: 1831x815"},
    {"pagina:TsEquipos/Trabajos", "minimo", "minimum size above the screen: 1831x815"},
};

struct TFallo {
  std::string ventana, prueba, detalle;
};

std::vector<TFallo> LeerFallos(const std::string& fichero) {
  std::vector<TFallo> fallos;
  std::ifstream f(fichero);
  std::string linea;
  while (std::getline(f, linea)) {
    std::istringstream campos(linea);
    TFallo fallo;
    std::getline(campos, fallo.ventana, '\t');
    std::getline(campos, fallo.prueba, '\t');
    std::getline(campos, fallo.detalle);
    fallos.push_back(fallo);
  }
  return fallos;
}

// The checks on a window made to fail each of them once, beside controls
// that pass.
TEST(CensoRevision, EachCheckFindsItsFaultAndPassesTheSoundControls) {
  QDialog ventana;
  ventana.setWindowTitle("Configuración");
  ventana.setMinimumSize(1400, 500);
  ventana.resize(1400, 900);
  auto* capa = new QVBoxLayout(&ventana);
  for (const char* texto : {"KMANTELACION:", "HorasMob", "Kilómetros:", "Fecha Próximo Mantenimiento"})
    capa->addWidget(new QLabel(texto));
  auto* estrecha = new QLabel("Importe total de los materiales");
  estrecha->setFixedWidth(30);
  capa->addWidget(estrecha);
  auto* boton = new QPushButton("Seleccionar Mantenimiento");
  boton->setFixedWidth(40);
  capa->addWidget(boton);
  capa->addWidget(new QPushButton("Aceptar"));
  for (const char* numero : {"0.00", "1.234,50", "215.500"}) capa->addWidget(new QLineEdit(numero));
  QStandardItemModel modelo(2, 2);
  modelo.setHorizontalHeaderLabels({"S_EMPRESA", "Matrícula"});
  modelo.setItem(0, 1, new QStandardItem("1234-BCD"));
  auto* tabla = new QTableView;
  tabla->setModel(&modelo);
  tabla->setColumnWidth(1, 120);
  capa->addWidget(tabla);
  ventana.show();
  QCoreApplication::processEvents();

  const programa::TRevisionVentana r = programa::RevisarVentana(ventana, ventana, "prueba");
  const QStringList esperados = {
      "prueba\ttamano\t1400x900",
      "prueba\tminimo\t1400x500",
      "prueba\tnombre-campo\tetiqueta \"KMANTELACION:\"",
      "prueba\tnombre-campo\tetiqueta \"HorasMob\"",
      "prueba\trecortado\tetiqueta \"Importe total de los materiales\"",
      "prueba\trecortado\tboton \"Seleccionar Mantenimiento\"",
      "prueba\tnumero\tcampo  \"0.00\"",
      "prueba\tnombre-campo\tcolumna \"S_EMPRESA\"",
      "prueba\tfila-vacia\tQTableView fila 2",
  };
  QStringList fallos = r.Fallos;
  fallos.sort();
  QStringList ordenados = esperados;
  ordenados.sort();
  EXPECT_EQ(fallos.join("\n").toStdString(), ordenados.join("\n").toStdString());
  const QString hechos = r.Hechos.join(" | ");
  EXPECT_TRUE(hechos.contains("etiqueta \"Importe total de los materiales\"!")) << hechos.toStdString();
  EXPECT_TRUE(hechos.contains("boton \"Aceptar\" |")) << hechos.toStdString();
  EXPECT_TRUE(hechos.contains("grid QTableView 2/-1 \";1234-BCD\" \";\"")) << hechos.toStdString();
}

TEST(CensoRevision, ActionsThatChangeDataOrLeaveAreNotRun) {
  for (const char* fuera : {"AccionSalir", "AccionBorrarDatosDePrueba", "AccionEliminarMatri", "AccionRepararTablas",
                            "AccionRecuperarCopiaSeg", "AccionCopiaSeg"})
    EXPECT_TRUE(programa::AccionFueraDelCenso(fuera)) << fuera;
  for (const char* dentro : {"AccionPersonal", "AccionEditarMatri", "AccionAnadirMatri", "AccionConfiguracion"})
    EXPECT_FALSE(programa::AccionFueraDelCenso(dentro)) << dentro;
}

class CensoTest : public testing::ServidorTest {
 protected:
  void SetUp() override {
    ServidorTest::SetUp();
    runtime_ = testing::PrepararCarpetaPrograma(carpeta_);
  }
  std::string runtime_;
};

TEST_F(CensoTest, EveryWindowIsPicturedAndOnlyTheKnownDefectsFail) {
  const std::string guion = carpeta_.Ruta("guion.txt");
  std::ofstream(guion) << "puerto " << servidor_->Puerto() << "\nusuario Admin\nclave-fichero "
                       << carpeta_.Ruta("Admin.pw") << "\nhoy "
                       << testing::DiaPrueba().toString("yyyy-MM-dd").toStdString() << "\nsalida "
                       << carpeta_.Ruta("registro.txt") << "\n";
  const std::string censo = carpeta_.Ruta("censo");
  TProceso p(GARVENTOMU_PATH, {"--folder", carpeta_.Ruta("prog"), "--script", guion, "--census", censo}, runtime_);
  ASSERT_EQ(p.Esperar(120), 0) << testing::LeerFichero(carpeta_.Ruta("prog/GarventoMU_Errores.txt"));
  // CENSO_CARPETA keeps the census (pictures, censo.txt, fallos.txt) for a look.
  if (const char* conservar = std::getenv("CENSO_CARPETA"))
    fs::copy(censo, conservar, fs::copy_options::recursive | fs::copy_options::overwrite_existing);

  // Every line names a window and a picture that shows it.
  std::ifstream lineas(censo + "/censo.txt");
  std::string linea;
  std::set<std::string> ventanas;
  int pictures = 0;
  while (std::getline(lineas, linea)) {
    ASSERT_EQ(linea.rfind("ventana ", 0), 0u) << linea;
    ventanas.insert(linea.substr(8, linea.find(" |") - 8));
    const std::size_t png = linea.find("| png ");
    if (png == std::string::npos) continue;  // a dialog only
    const std::string fichero = linea.substr(png + 6, linea.find(" |", png + 6) - png - 6);
    const QImage imagen(QString::fromStdString(censo + "/" + fichero));
    ASSERT_FALSE(imagen.isNull()) << linea;
    EXPECT_GT(imagen.width(), 100) << linea;
    ++pictures;
  }
  // The pages of the built modules and the windows behind the main window's actions.
  for (const char* ventana : {"pagina:TsVehiculos", "pagina:TsMantto", "pagina:TsAlmacen",
                              "accion:AccionPersonal", "accion:AccionConfiguracion", "accion:AccionEditarMatri"})
    EXPECT_EQ(ventanas.count(ventana), 1u) << ventana;
  EXPECT_GT(pictures, 20);

  std::set<std::pair<std::string, std::string>> vistos;
  std::string nuevos;
  for (const TFallo& f : LeerFallos(censo + "/fallos.txt")) {
    vistos.insert({f.ventana, f.prueba});
    bool conocido = false;
    for (const TDefectoConocido& d : kDefectosConocidos) conocido = conocido || (f.ventana == d.ventana && f.prueba == d.prueba);
    if (!conocido) nuevos += f.ventana + "\t" + f.prueba + "\t" + f.detalle + "\n";
  }
  EXPECT_EQ(nuevos, "") << "windows failing the census (pictures in " << censo << ")";
  for (const TDefectoConocido& d : kDefectosConocidos) {
    EXPECT_EQ(vistos.count({d.ventana, d.prueba}), 1u)
        << d.ventana << " " << d.prueba << " passes now: take it out of the known defects";
  }
}

}  // namespace
}  // namespace app::shell
