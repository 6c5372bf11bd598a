/*
 * Builds the constant table of catalogue definitions once and hands out read-only references into
 * it. ConstruirCatalogos fills one TDefinicionCatalogo per enumerator of TCatalogo, Definiciones
 * keeps the result in a function-local static, and Catalogo searches it by enumerator. Catalogos
 * is separate: it returns a fixed list of enumerators, not definitions, and covers fewer
 * catalogues than the table holds. Nothing changes the table after it is built, so the references
 * stay valid until static destruction at program exit.
 */
#include "app/catalogues/catalogos.h"

#include <stdexcept>

// The entries name only the members that differ from the defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace catalogos {

namespace {

// Each entry is made in the same steps: designated initializers for the identifying members,
// assignments for what departs from the header's defaults, then push_back. The initializers have
// to follow the declaration order of TDefinicionCatalogo, as C++20 demands. push_back stores a
// copy, so a setting assigned after it would never reach the table. The accented texts become
// QString from char literals, which Qt reads as UTF-8, so the source has to stay saved in that
// encoding.
std::vector<TDefinicionCatalogo> ConstruirCatalogos() {
  std::vector<TDefinicionCatalogo> d;

  TDefinicionCatalogo cargos{.catalogo = TCatalogo::Cargos,
                             .tabla = "Cargos",
                             .campo_nombre = "CARGO",
                             .titulo_lista = "Cargos",
                             .objeto = "Cargo",
                             .titulo_columna = "Cargo",
                             .campos = {"CARGO"},
                             .mayusculas = {"CARGO"}};
  // With derechos off, the three derecho_ members have no say, so they are left at true here.
  cargos.derechos = false;
  cargos.tipo_renombrar = "Cargo";
  cargos.pregunta_cancelar = false;
  cargos.escape = TEscape::Ninguno;
  // Assigning a braced list replaces the whole TBanderasEditor, and members not named take their
  // default initializers, not false. Here anadir_dialogo and both eliminar_ flags end up false,
  // while editar_registro has to be named because its default is true. The result: an addition
  // sets RegistroAnadido, an edit sets only DialogoAceptado, a deletion sets nothing.
  cargos.banderas = {.anadir_registro = true, .editar_registro = false, .editar_dialogo = true};
  cargos.error_editar = "Error al editar Cargo.";
  cargos.error_eliminar = "Error al eliminar Cargo.";
  cargos.texto_vacia = "La base de datos de Cargos está vacía.";
  d.push_back(cargos);

  TDefinicionCatalogo descuentos{.catalogo = TCatalogo::Descuentos,
                                 .tabla = "Descuentos",
                                 .campo_nombre = "DESCUENTO",
                                 .titulo_lista = "Descuentos",
                                 .objeto = "Tipo de Descuento",
                                 .titulo_columna = "Tipo",
                                 .campos = {"DESCUENTO"}};
  // Turns off the default that disables edit and delete when the list is opened as an auxiliary
  // table; auxiliar_imprimir stays false too, so printing is not disabled either.
  descuentos.auxiliar = false;
  // A rate entry closes its editor on No to the delete question whatever cerrar_sin_eliminar says,
  // so that member is not set. tipo_renombrar also stays empty, which means no rename follows an
  // edit.
  descuentos.tasa = true;
  descuentos.error_editar = "Error al editar Descuento.";
  descuentos.error_eliminar = "Error al eliminar Descuento.";
  descuentos.texto_vacia = "La base de datos de Descuentos está vacía.";
  d.push_back(descuentos);

  // Copies the finished discounts entry, so auxiliar = false, tasa = true and the empty mayusculas
  // and tipo_renombrar come along. Each identifying member and text has to be overwritten below;
  // one left out would silently keep the discounts' value, and a later change to a discounts
  // setting reaches taxes as well.
  TDefinicionCatalogo impuestos = descuentos;
  impuestos.catalogo = TCatalogo::Impuestos;
  impuestos.tabla = "Impuestos";
  impuestos.campo_nombre = "IMPUESTOS";
  impuestos.titulo_lista = "Impuestos";
  impuestos.objeto = "Tipo de Impuesto";
  impuestos.titulo_columna = "Tipo";
  impuestos.campos = {"IMPUESTOS"};
  impuestos.error_editar = "Error al editar Tipo aplicable.";
  impuestos.error_eliminar = "Error al eliminar Tipo aplicable.";
  impuestos.texto_vacia = "La base de datos de Tipos aplicables está vacía.";
  d.push_back(impuestos);

  TDefinicionCatalogo grupos{.catalogo = TCatalogo::GruposRepu,
                             .tabla = "GruposRepu",
                             .campo_nombre = "GRUPO",
                             .titulo_lista = "Grupos de Repuestos",
                             .objeto = "Familia",
                             .titulo_columna = "Grupo",
                             .campos = {"GRUPO"},
                             .mayusculas = {"GRUPO"}};
  grupos.tipo_renombrar = "GrupoRepu";
  // The refreshed table is the one that shows the renamed value, not the catalogue's own: after a
  // family is edited, StockRep is refreshed if it is open and browsing, so its looked-up names
  // follow.
  grupos.tabla_refrescada = "StockRep";
  grupos.escape = TEscape::SiemprePregunta;
  // Deletion goes ahead without the kPreguntaEliminar question, unlike the other entries, which
  // keep the default of asking.
  grupos.pregunta_eliminar = false;
  grupos.nombre_unico = true;
  // All six flags are spelled out, though only anadir_dialogo, editar_dialogo and eliminar_dialogo
  // differ from the defaults. A deletion therefore reports through DialogoAceptado alone, with
  // RegistroEliminado left unset.
  grupos.banderas = {.anadir_registro = true,
                     .anadir_dialogo = true,
                     .editar_registro = true,
                     .editar_dialogo = true,
                     .eliminar_registro = false,
                     .eliminar_dialogo = true};
  grupos.error_editar = "Error al editar Grupo de Repuestos.";
  grupos.error_eliminar = "Error al eliminar Grupo de Repuestos.";
  grupos.texto_vacia = "La base de datos de Grupos de Repuestos está vacía.";
  d.push_back(grupos);

  // campos starts with the name field, as the editor expects. The field names belong to this table
  // and differ from those of Empresas: COPOSTAL and EMAL here, COD_POSTAL and E_MAIL there, so the
  // lists cannot be swapped. Only three of the thirteen fields are typed in capitals.
  TDefinicionCatalogo proveedores{
      .catalogo = TCatalogo::Proveedores,
      .tabla = "Proveedores",
      .campo_nombre = "PROVEEDOR",
      .titulo_lista = "Proveedores",
      .objeto = "Proveedor",
      .titulo_columna = "Proveedor",
      .campos = {"PROVEEDOR", "NIF", "DIRECCION", "POBLACION", "COPOSTAL", "PROVINCIA", "TELEFONO", "FAX",
                 "NUM_CUENTA", "TIPO_RECAMBIO", "EMAL", "WEB", "OBSERVACIONES"},
      .mayusculas = {"PROVEEDOR", "NIF", "TIPO_RECAMBIO"}};
  // Adds to auxiliar, which is still true by default: opened as an auxiliary table, this list has
  // edit, delete and print all disabled.
  proveedores.auxiliar_imprimir = true;
  proveedores.tipo_renombrar = "Proveedor";
  proveedores.error_editar = "Error al editar Proveedores.";
  proveedores.error_eliminar = "Error al eliminar Proveedores.";
  proveedores.texto_vacia = "La base de datos de Proveedores está vacía.";
  d.push_back(proveedores);

  TDefinicionCatalogo talleres{.catalogo = TCatalogo::Talleres,
                               .tabla = "Talleres",
                               .campo_nombre = "TALLER",
                               .titulo_lista = "Talleres",
                               .objeto = "Taller",
                               .titulo_columna = "Taller",
                               .campos = {"TALLER"},
                               .mayusculas = {"TALLER"}};
  talleres.tipo_renombrar = "Taller";
  talleres.error_editar = "Error al editar Taller.";
  talleres.error_eliminar = "Error al eliminar Taller.";
  talleres.texto_vacia = "La base de datos de Talleres está vacía.";
  d.push_back(talleres);

  TDefinicionCatalogo combustibles{.catalogo = TCatalogo::TiposCombustible,
                                   .tabla = "Combustibles",
                                   .campo_nombre = "COMBUSTIBLE",
                                   .titulo_lista = "Tipos de Combustible",
                                   .objeto = "Tipo de Combustible",
                                   .titulo_columna = "Combustible",
                                   .campos = {"COMBUSTIBLE"},
                                   .mayusculas = {"COMBUSTIBLE"}};
  // The rename kind is a key of its own and need not match the table name: here the table is
  // Combustibles and the kind CombusUsaVehi.
  combustibles.tipo_renombrar = "CombusUsaVehi";
  // Gives the same flags as the defaults, since both named members already default to true and the
  // other four to false.
  combustibles.banderas = {.anadir_registro = true, .editar_registro = true};
  combustibles.error_editar = "Error al editar Tipo de Combustible.";
  combustibles.error_eliminar = "Error al eliminar Tipo de Combustible.";
  combustibles.texto_vacia = "La base de datos de Tipos de Combustible está vacía.";
  d.push_back(combustibles);

  // FAX, MOVIL, E_MAIL and OBSERVACIONES are edited but missing from mayusculas, so they keep the
  // case typed. The address and contact fields are also named in ColumnasEmpresa, so renaming one
  // means changing both places.
  TDefinicionCatalogo empresas{
      .catalogo = TCatalogo::Empresas,
      .tabla = "Empresas",
      .campo_nombre = "EMPRESA",
      .titulo_lista = "Empresas",
      .objeto = "Empresa",
      .titulo_columna = "Empresa",
      .campos = {"EMPRESA", "CIF_NIF", "PER_CONTACTO", "DIRECCION", "POBLACION", "PROVINCIA", "COD_POSTAL",
                 "TELEFONO1", "TELEFONO2", "FAX", "MOVIL", "E_MAIL", "OBSERVACIONES"},
      .mayusculas = {"EMPRESA", "CIF_NIF", "PER_CONTACTO", "DIRECCION", "POBLACION", "PROVINCIA", "COD_POSTAL",
                     "TELEFONO1", "TELEFONO2"}};
  empresas.auxiliar_imprimir = true;
  empresas.tipo_renombrar = "Empresa";
  empresas.tabla_refrescada = "Matriculas";
  empresas.escape = TEscape::SiemprePregunta;
  // The only entry with all six flags on: every kind of success sets both its own Registro flag
  // and DialogoAceptado.
  empresas.banderas = {.anadir_registro = true,
                       .anadir_dialogo = true,
                       .editar_registro = true,
                       .editar_dialogo = true,
                       .eliminar_registro = true,
                       .eliminar_dialogo = true};
  empresas.error_editar = "Error al editar Empresa.";
  empresas.error_eliminar = "Error al eliminar Empresa.";
  empresas.texto_vacia = "La base de datos de Empresas está vacía.";
  d.push_back(empresas);

  // TipoDescuento and TipoImpuesto are in mixed case, unlike the other field names, and are kept
  // exactly as the table spells them. VIDA, TIEMPO, PRECIO and S_PROVEEDOR are edited but not
  // forced to capitals.
  TDefinicionCatalogo epi{.catalogo = TCatalogo::EquiposEpi,
                          .tabla = "EquiposEpi",
                          .campo_nombre = "EQUIPO",
                          .titulo_lista = "Equipos EPI",
                          .objeto = "Equipo Epi",
                          .titulo_columna = "Equipo",
                          .campos = {"EQUIPO", "REFERENCIA", "TIPO", "MEDIDA", "S_PROVEEDOR", "VIDA", "TIEMPO",
                                     "PRECIO", "TipoDescuento", "TipoImpuesto"},
                          .mayusculas = {"EQUIPO", "REFERENCIA", "TIPO", "MEDIDA"}};
  epi.tipo_renombrar = "EquipoEpi";
  epi.escape = TEscape::SiemprePregunta;
  epi.error_editar = "Error al editar EPI.";
  epi.error_eliminar = "Error al eliminar EPI.";
  epi.texto_vacia = "La base de datos de EPI está vacía.";
  d.push_back(epi);

  // Tyre sizes: no check that a size exists already or is in use.
  TDefinicionCatalogo medidas{.catalogo = TCatalogo::MedidasNeu,
                              .tabla = "Neumaticos",
                              .campo_nombre = "MEDIDA",
                              .titulo_lista = "Medida de Neumáticos",
                              .objeto = "Medida de neumático",
                              .titulo_columna = "Medida",
                              .campos = {"MEDIDA"},
                              .mayusculas = {"MEDIDA"}};
  medidas.tipo_renombrar = "Medida";
  // Answering No to the delete question closes the editor here too, which otherwise only the rate
  // catalogues do.
  medidas.cerrar_sin_eliminar = true;
  medidas.pistas_registro = true;
  medidas.error_editar = "Error al editar Medida de neumático.";
  medidas.error_eliminar = "Error al eliminar Medida de neumático.";
  medidas.texto_vacia = "La base de datos de Medida de neumáticos está vacía.";
  d.push_back(medidas);

  // The breakdown groups and services, shared by vehicle and equipment
  // breakdowns; no check that a name is unique or in use.
  TDefinicionCatalogo grupos_averias{.catalogo = TCatalogo::GrupoAverias,
                                     .tabla = "GrupoAverias",
                                     .campo_nombre = "GRUPO",
                                     .titulo_lista = "Grupos de Averías",
                                     .objeto = "Grupo de Averías",
                                     .campos = {"GRUPO"},
                                     .mayusculas = {"GRUPO"}};
  grupos_averias.tipo_renombrar = "GrupoAverias";
  // A new group carries the sample flag; a service never does.
  grupos_averias.prueba_al_editar = false;
  grupos_averias.error_editar = "Error al editar Grupo de Averías.";
  grupos_averias.error_eliminar = "Error al eliminar Grupo de Averías.";
  grupos_averias.texto_vacia = "La base de datos de Grupo de Averías está vacía.";
  d.push_back(grupos_averias);

  TDefinicionCatalogo servicios{.catalogo = TCatalogo::Servicios,
                                .tabla = "Servicios",
                                .campo_nombre = "SERVICIO",
                                .titulo_lista = "Servicios",
                                .objeto = "Servicio",
                                .campos = {"SERVICIO"},
                                .mayusculas = {"SERVICIO"}};
  servicios.tipo_renombrar = "ServicioAveria";
  // With the sample flag not written at all, prueba_al_editar has nothing to decide and stays at
  // its default.
  servicios.marca_prueba = false;
  servicios.tabla_refrescada = "Averias";
  servicios.error_editar = "Error al editar Servicio.";
  servicios.error_eliminar = "Error al eliminar Servicio.";
  servicios.texto_vacia = "La base de datos de Servicios está vacía.";
  d.push_back(servicios);
  // The fuel catalogues: payment methods of refuellings, outside pumps and
  // own tanks (their pump counter edited here, their stock elsewhere).
  TDefinicionCatalogo formas_pago{.catalogo = TCatalogo::FormasPagoCombus,
                                  .tabla = "FormaPagoCombus",
                                  .campo_nombre = "FORMA_PAGO",
                                  .titulo_lista = "Formas de Pago",
                                  .objeto = "Forma de Pago",
                                  .campos = {"FORMA_PAGO"},
                                  .mayusculas = {"FORMA_PAGO"}};
  formas_pago.tipo_renombrar = "FormaPago";
  // Uses the list member because three tables look up the payment method; tabla_refrescada holds
  // just one name and stays empty.
  formas_pago.tablas_refrescadas = {"Combustible", "CombusEqui", "GastosRuta"};
  formas_pago.prueba_al_editar = false;
  formas_pago.escape = TEscape::SiemprePregunta;
  formas_pago.error_editar = "Error al editar Formas de Pago.";
  formas_pago.error_eliminar = "Error al eliminar Formas de Pago";
  formas_pago.texto_vacia = "La base de datos de Formas de Pago.";
  d.push_back(formas_pago);

  TDefinicionCatalogo surtidores{.catalogo = TCatalogo::SurtidoresCombus,
                                 .tabla = "OtrosDepCombus",
                                 .campo_nombre = "DEPOSITO",
                                 .titulo_lista = "Surtidores de Combustible Externos",
                                 .objeto = "Depósito de Combustible",
                                 .campos = {"DEPOSITO"},
                                 .mayusculas = {"DEPOSITO"}};
  // derechos and derecho_modificar stay true, so the modify right is the only one of the three
  // still asked.
  surtidores.derecho_crear = false;
  surtidores.derecho_eliminar = false;
  surtidores.auxiliar_imprimir = true;
  surtidores.tipo_renombrar = "OtrosDepositos";
  surtidores.tablas_refrescadas = {"Combustible", "CombusRuta", "CombusEqui"};
  surtidores.error_editar = "Error al editar Surtidores de Combustible.";
  surtidores.error_eliminar = "Error al eliminar Surtidores de Combustible.";
  surtidores.texto_vacia = "La base de datos de Surtidores de Combustible está vacía.";
  d.push_back(surtidores);

  // Starts from the outside pumps entry and keeps its name field DEPOSITO, objeto and mayusculas.
  // The pumps' special settings have to be undone one by one: both rights go back to true and
  // auxiliar_imprimir to false.
  TDefinicionCatalogo depositos = surtidores;
  depositos.catalogo = TCatalogo::DepositosCombus;
  depositos.tabla = "DepoCombus";
  depositos.titulo_lista = "Depósitos de Combustible";
  depositos.campos = {"DEPOSITO", "CONTADOR_DEPO"};
  depositos.derecho_crear = true;
  depositos.derecho_eliminar = true;
  depositos.auxiliar_imprimir = false;
  depositos.tipo_renombrar = "Deposito";
  // Clears the three tables copied from surtidores; without this line an edited tank would refresh
  // them as well.
  depositos.tablas_refrescadas = {};
  depositos.error_editar = "Error al editar Depósitos de Combustible.";
  depositos.error_eliminar = "Error al eliminar Depósitos de Combustible.";
  depositos.texto_vacia = "La base de datos de Depósitos de Combustible está vacía.";
  d.push_back(depositos);

  // The route catalogues: clients, itineraries, services and expense types
  // of the route sheets and their lines.
  TDefinicionCatalogo clientes{.catalogo = TCatalogo::ClientesRuta,
                               .tabla = "Clientes",
                               .campo_nombre = "CLIENTE",
                               .titulo_lista = "Clientes",
                               .objeto = "Datos de Clientes",
                               .titulo_columna = "Cliente",
                               .campos = {"CLIENTE", "DIRECCION", "POBLACION", "PROVINCIA", "COD_POSTAL", "TELEFONO1",
                                          "MOVIL", "TELEFONO2", "FAX", "E_MAIL", "NOTAS"}};
  clientes.tipo_renombrar = "Clientes";
  // The two ways out differ: Cancel leaves without a question even when there are changes, while
  // Escape always asks.
  clientes.pregunta_cancelar = false;
  clientes.escape = TEscape::SiemprePregunta;
  // anadir_registro and eliminar_registro are both off, so additions and deletions show only
  // through DialogoAceptado, and an edit sets both of its flags.
  clientes.banderas = {.anadir_registro = false, .anadir_dialogo = true, .editar_registro = true,
                       .editar_dialogo = true, .eliminar_registro = false, .eliminar_dialogo = true};
  clientes.error_editar = "Error al editar datos de Clientes.";
  clientes.error_eliminar = "Error al eliminar datos de Clientes.";
  clientes.texto_vacia = "La base de datos de Clientes está vacía.";
  d.push_back(clientes);

  TDefinicionCatalogo itinerarios{.catalogo = TCatalogo::ItinerariosRuta,
                                  .tabla = "Itinerarios",
                                  .campo_nombre = "ITINERARIO",
                                  .titulo_lista = "Itinerarios",
                                  .objeto = "Itinerarios",
                                  .titulo_columna = "Itinerario",
                                  .campos = {"ITINERARIO"},
                                  .mayusculas = {"ITINERARIO"}};
  itinerarios.tipo_renombrar = "Itinerarios";
  itinerarios.tabla_refrescada = "ItinerariosRuta";
  itinerarios.pregunta_cancelar = false;
  itinerarios.prueba_al_editar = false;
  // Changes one member in place, so the other flags keep their defaults: an addition sets no flag,
  // and an edit still sets RegistroEditado.
  itinerarios.banderas.anadir_registro = false;
  itinerarios.error_editar = "Error al editar Itinerarios.";
  itinerarios.error_eliminar = "Error al eliminar Itinerarios.";
  itinerarios.texto_vacia = "La base de datos de Itinerarios está vacía.";
  d.push_back(itinerarios);

  // Shares the field SERVICIO and the object name "Servicio" with the breakdown services entry;
  // the enumerator, table and rename kind tell them apart, so a lookup by field name would be
  // ambiguous.
  TDefinicionCatalogo servicios_ruta{.catalogo = TCatalogo::ServicioRuta,
                                     .tabla = "ServicioRuta",
                                     .campo_nombre = "SERVICIO",
                                     .titulo_lista = "Servicios Ruta",
                                     .objeto = "Servicio",
                                     .titulo_columna = "Servicio",
                                     .campos = {"SERVICIO"},
                                     .mayusculas = {"SERVICIO"}};
  servicios_ruta.tipo_renombrar = "ServicioRuta";
  servicios_ruta.tabla_refrescada = "HojasRuta";
  servicios_ruta.prueba_al_editar = false;
  servicios_ruta.auxiliar_imprimir = true;
  // Added to the default editar_registro, so an edit sets both RegistroEditado and
  // DialogoAceptado.
  servicios_ruta.banderas.editar_dialogo = true;
  servicios_ruta.error_editar = "Error al editar Servicio.";
  servicios_ruta.error_eliminar = "Error al eliminar Servicio.";
  servicios_ruta.texto_vacia = "La base de datos de Servicios está vacía.";
  d.push_back(servicios_ruta);

  TDefinicionCatalogo gastos_ruta{.catalogo = TCatalogo::TipoGastoRuta,
                                  .tabla = "TipoGastoRuta",
                                  .campo_nombre = "GASTO",
                                  .titulo_lista = "Gastos Ruta",
                                  .objeto = "Tipo de Gasto Ruta",
                                  .titulo_columna = "Gasto Ruta",
                                  .campos = {"GASTO"},
                                  .mayusculas = {"GASTO"}};
  gastos_ruta.tipo_renombrar = "TipoGastoRuta";
  gastos_ruta.tablas_refrescadas = {"GastosRuta", "HojasRuta"};
  gastos_ruta.prueba_al_editar = false;
  gastos_ruta.banderas.anadir_registro = false;
  gastos_ruta.error_editar = "Error al editar Tipos de Gastos Ruta.";
  gastos_ruta.error_eliminar = "Error al eliminar Tipos de Gastos Ruta.";
  gastos_ruta.texto_vacia = "La base de datos de Tipos de Gastos Ruta está vacía.";
  d.push_back(gastos_ruta);
  return d;
}

// The table is built on the first call, and C++ guarantees a single initialization even if several
// threads arrive together. Building on demand also lets static objects elsewhere ask for a
// definition without depending on initialization order.
const std::vector<TDefinicionCatalogo>& Definiciones() {
  static const std::vector<TDefinicionCatalogo> definiciones = ConstruirCatalogos();
  return definiciones;
}

}  // namespace

// Linear search by enumerator, so the order of the entries does not matter and the first would win
// if a catalogue were entered twice. The result is a reference into the static table, not a copy.
const TDefinicionCatalogo& Catalogo(TCatalogo catalogo) {
  for (const TDefinicionCatalogo& d : Definiciones()) {
    if (d.catalogo == catalogo) return d;
  }
  // Reached when an enumerator has no entry. The compiler does not check this, so a new TCatalogo
  // value added without a push_back builds cleanly and throws here on its first lookup.
  throw std::out_of_range("catálogo desconocido");
}

const std::vector<TCatalogo>& Catalogos() {
  // Nine of the nineteen enumerators, written by hand. An entry added to ConstruirCatalogos does
  // not appear here by itself; the other ten are obtained by passing their enumerator to Catalogo.
  static const std::vector<TCatalogo> todos = {
      TCatalogo::Cargos,      TCatalogo::Descuentos, TCatalogo::Impuestos,        TCatalogo::GruposRepu,
      TCatalogo::Proveedores, TCatalogo::Talleres,   TCatalogo::TiposCombustible, TCatalogo::Empresas,
      TCatalogo::EquiposEpi};
  return todos;
}

}  // namespace catalogos
